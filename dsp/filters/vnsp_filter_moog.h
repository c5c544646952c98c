#pragma once

#include "dsp/base/vnsp_block.h"
#include "dsp/filters/vnsp_cookbook_biquad.h"

struct vnsp_context;

// Four-pole ladder low-pass, run in double precision. Its gain at 0 Hz is 2 at zero resonance; the
// resonance raises the input term and subtracts the fed-back output. The caller owns the offset.
struct vnsp_ladder
{
    double normalisedCutoff = 0.0;
    double stageInput[4] {};
    double stageOutput[4] {};
    double g = 0.0;
    double feedback = 0.0;
    double oneMinusG = 1.0;
    double g4 = 0.0;

    // normalisedCutoff is 2 * frequency / sample rate.
    void tune (double newNormalisedCutoff, double resonance);
    void setFeedback (double resonance) { feedback = (1.0 - 0.15 * (g * g)) * resonance; }
    void clear();

    double step (double x, double resonance, double offset)
    {
        double u = x - feedback * stageOutput[3] + (0.75 * resonance + 1.0) * x;
        u = u < -0.99 ? -0.99 : (u > 0.99 ? 0.99 : u);
        double in = (u + offset) * (g4 * 0.35013);
        for (int k = 0; k < 4; ++k)
        {
            const double out = in + 0.3 * stageInput[k] + oneMinusG * stageOutput[k];
            stageInput[k] = in;
            stageOutput[k] = out;
            in = out;
        }
        return stageOutput[3];
    }
};

// The ladder alone. Its resonance field holds 0.4 times the value given to setResonance.
class vnsp_filter_vn_moog : public vnsp_filter
{
public:
    vnsp_filter_vn_moog();

    void reset() override { ladder.clear(); }
    float process (float x) override;
    void setFrequency (float hz) override;
    void setResonance (float r) override;
    void setResonanceNormalised (float x) override { setResonance (10.5f * x); }
    void updateCoefficients() override;

    friend class vnsp_filter_vn_moog_pair;

private:
    vnsp_ladder ladder;
    // The unscaled value last given to setResonance, which the change test compares against.
    float resonanceControl = 0.0f;
    double offset = 1e-5;
};

// A ladder and a low-pass biquad in parallel, mixed at 0.707 each. It tunes both from its instance's
// global sample rate, and all FILTERPODs of an instance share one alternating offset.
class vnsp_filterpod : public vnsp_filter
{
public:
    explicit vnsp_filterpod (vnsp_context& context);

    void reset() override;
    // Moves the instance's global rate and retunes for it, keeping the histories.
    void setSampleRate (float rate) override;
    float process (float x) override;
    void updateCoefficients() override;

    double getLadderResonance() const { return ladderResonance; }

    friend class vnsp_filterpod_pair;
    float getBiquadQ() const { return biquad.q; }

private:
    void applyResonance();
    void tuneLadder();
    void tuneBiquad();

    float biquadStep (float x)
    {
        const auto& c = scaled;
        const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    vnsp_context* context;

    float ladderFrequency = 20.0f;
    float ladderResonanceControl = 0.0f;
    double ladderResonance = 0.0;
    vnsp_ladder ladder;

    // Always the low-pass response with alpha from Q in this plug-in.
    vnsp_cookbook_biquad biquad;
    // The biquad's coefficients times 1/a0, the products its step multiplies the histories by.
    struct { float b0, b1, b2, a1, a2; } scaled {};
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};
