#pragma once

#include "dsp/base/vnsp_block.h"

#include <cmath>
#include <limits>

// Narrow band-pass biquad, 0 dB at the centre, whose Q (50 r + 0.5) rises steeply with the resonance r.
// A zero or denormal value leaving for the older output history is flushed to 0.
class vnsp_filter_moog_bandpass : public vnsp_filter
{
public:
    vnsp_filter_moog_bandpass();

    void reset() override;
    float process (float x) override { return step (x); }
    // Reuses the stored w0 and cos w0.
    void setResonance (float r) override;
    void setResonanceNormalised (float x) override { setResonance (0.9f * (x * x) + 0.05f); }
    void updateCoefficients() override;

protected:
    float step (float x)
    {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = std::fabs (y1) < std::numeric_limits<float>::min() ? 0.0f : y1;
        y1 = y;
        return y;
    }

private:
    void applyAlpha();

    float w0 = 0.0f;
    float b0 = 0.0f, b2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float cosW0 = 1.0f, alpha = 0.0f, a0 = 1.0f, sinW0 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

class vnsp_filter_moog_bandpass_gain_comp : public vnsp_filter_moog_bandpass
{
};

// The band-pass with an output gain that grows with the resonance, from 4.1118 to 15.351;
// the histories keep the unscaled output.
class CQuenbrook_filter_914 : public vnsp_filter_moog_bandpass_gain_comp
{
public:
    float process (float x) override
    {
        return step (x) * (resonance * 1.4f + 2.24f) * ((resonance - 0.05f) * 2.8f + 1.78f);
    }
};
