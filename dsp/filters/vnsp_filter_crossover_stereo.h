#pragma once

#include "dsp/filters/vnsp_biquad_lanes.h"

// The LO and HI crossovers of both channels (two vnsp_filter_crossover_lr_4 per channel, the HI one
// splitting the LO one's high part) in four lanes: left low, left high, right low, right high. Every
// lane computes exactly what the matching crossover section computes, so the bands are bit for bit
// those of the per-channel crossovers.
class vnsp_filter_crossover_stereo
{
public:
    struct Bands
    {
        float low[2];
        float mid[2];
        float high[2];
    };

    vnsp_filter_crossover_stereo();

    // Clears the histories and recomputes the coefficients, like the crossovers' setSampleRate.
    void setSampleRate (float rate);
    void setLowFrequency (float hz);
    void setHighFrequency (float hz);
    float getLowFrequency() const { return lowSplit.lowPass.getFrequency(); }
    float getHighFrequency() const { return highSplit.lowPass.getFrequency(); }

    void split (float left, float right, Bands& bands)
    {
        splitWith (lowInput, lowOutput, highInput, highOutput, left, right, bands);
    }

    // count calls of split, the bands written to low[channel][n], mid[channel][n], high[channel][n].
    void splitBlock (const float* left, const float* right, int count, float* const low[2], float* const mid[2],
                     float* const high[2]);

private:
    // The two responses of one split frequency; every section of a crossover shares them.
    struct SplitCoefficients
    {
        SplitCoefficients();
        void setSampleRate (float rate);
        void setFrequency (float hz);
        void copyInto (vnsp_biquad_lanes4& lanes) const;

        vnsp_filter_rbj_low_pass lowPass;
        vnsp_filter_rbj_high_pass highPass;
    };

    static void splitWith (vnsp_biquad_lanes4& lowIn, vnsp_biquad_lanes4& lowOut, vnsp_biquad_lanes4& highIn,
                           vnsp_biquad_lanes4& highOut, float left, float right, Bands& bands)
    {
        const vnsp_float4 lowParts = lowOut.step (lowIn.step (vnsp_lanes (left, left, right, right)));
        const vnsp_float4 upper = vnsp_lanes (lowParts[1], lowParts[1], lowParts[3], lowParts[3]);
        const vnsp_float4 highParts = highOut.step (highIn.step (upper));
        bands.low[0] = lowParts[0];
        bands.low[1] = lowParts[2];
        bands.mid[0] = highParts[0];
        bands.mid[1] = highParts[2];
        bands.high[0] = highParts[1];
        bands.high[1] = highParts[3];
    }

    void takeLowCoefficients();
    void takeHighCoefficients();

    SplitCoefficients lowSplit, highSplit;
    // Input and output stages of the LO split and of the HI split.
    vnsp_biquad_lanes4 lowInput, lowOutput, highInput, highOutput;
};
