#include "dsp/filters/vnsp_filter_crossover_stereo.h"

#include <initializer_list>

vnsp_filter_crossover_stereo::SplitCoefficients::SplitCoefficients()
{
    lowPass.setResonance (0.707f);
    highPass.setResonance (0.707f);
}

void vnsp_filter_crossover_stereo::SplitCoefficients::setSampleRate (float rate)
{
    lowPass.setSampleRate (rate);
    highPass.setSampleRate (rate);
}

void vnsp_filter_crossover_stereo::SplitCoefficients::setFrequency (float hz)
{
    lowPass.setFrequency (hz);
    highPass.setFrequency (hz);
}

// Low part in the even lanes, high part in the odd lanes.
void vnsp_filter_crossover_stereo::SplitCoefficients::copyInto (vnsp_biquad_lanes4& lanes) const
{
    for (int lane = 0; lane < 4; lane += 2)
    {
        lanes.setLaneCoefficients (lane, lowPass);
        lanes.setLaneCoefficients (lane + 1, highPass);
    }
}

vnsp_filter_crossover_stereo::vnsp_filter_crossover_stereo()
{
    takeLowCoefficients();
    takeHighCoefficients();
}

void vnsp_filter_crossover_stereo::setSampleRate (float rate)
{
    lowSplit.setSampleRate (rate);
    highSplit.setSampleRate (rate);
    for (auto* stage : { &lowInput, &lowOutput, &highInput, &highOutput })
        stage->reset();
    takeLowCoefficients();
    takeHighCoefficients();
}

// An unchanged frequency leaves the coefficients as they are, as in the sections' own setFrequency.
void vnsp_filter_crossover_stereo::setLowFrequency (float hz)
{
    if (! vnsp_changed (getLowFrequency(), hz))
        return;
    lowSplit.setFrequency (hz);
    takeLowCoefficients();
}

void vnsp_filter_crossover_stereo::setHighFrequency (float hz)
{
    if (! vnsp_changed (getHighFrequency(), hz))
        return;
    highSplit.setFrequency (hz);
    takeHighCoefficients();
}

void vnsp_filter_crossover_stereo::takeLowCoefficients()
{
    lowSplit.copyInto (lowInput);
    lowSplit.copyInto (lowOutput);
}

void vnsp_filter_crossover_stereo::takeHighCoefficients()
{
    highSplit.copyInto (highInput);
    highSplit.copyInto (highOutput);
}

// Software-pipelined: pass t runs the HI output stage on sample t - 3, the HI input stage on t - 2,
// the LO output stage on t - 1 and the LO input stage on sample t, so that the four stages of a pass
// do not wait for each other. Each stage still takes its samples in order, so every lane makes the
// same steps as through split. The stages are copied into locals to keep the histories in registers.
void vnsp_filter_crossover_stereo::splitBlock (const float* left, const float* right, int count, float* const low[2],
                                               float* const mid[2], float* const high[2])
{
    auto lowIn = lowInput, lowOut = lowOutput, highIn = highInput, highOut = highOutput;
    vnsp_float4 fromLowIn {}, fromLowOut {}, fromHighIn {};
    for (int t = 0; t < count + 3; ++t)
    {
        if (t >= 3)
        {
            const vnsp_float4 highParts = highOut.step (fromHighIn);
            const int n = t - 3;
            mid[0][n] = highParts[0];
            high[0][n] = highParts[1];
            mid[1][n] = highParts[2];
            high[1][n] = highParts[3];
        }
        if (t >= 2 && t < count + 2)
            fromHighIn = highIn.step (vnsp_lanes (fromLowOut[1], fromLowOut[1], fromLowOut[3], fromLowOut[3]));
        if (t >= 1 && t < count + 1)
        {
            fromLowOut = lowOut.step (fromLowIn);
            low[0][t - 1] = fromLowOut[0];
            low[1][t - 1] = fromLowOut[2];
        }
        if (t < count)
            fromLowIn = lowIn.step (vnsp_lanes (left[t], left[t], right[t], right[t]));
    }
    lowInput = lowIn;
    lowOutput = lowOut;
    highInput = highIn;
    highOutput = highOut;
}
