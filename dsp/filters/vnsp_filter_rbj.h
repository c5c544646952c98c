#pragma once

#include "dsp/base/vnsp_block.h"

// Direct-form-I biquad. Alpha is sin(w0) * sinh(1 / 2Q), which at Q 0.707 gives the response of a
// textbook biquad with Q 0.6513. A tiny offset of alternating sign enters the recursion through y2 so
// that silence settles to tiny alternating values instead of denormals.
// The base computes only the shared intermediate values; the response classes fill the coefficients.
// A plain vnsp_filter_rbj keeps its pass-through coefficients.
class vnsp_filter_rbj : public vnsp_filter
{
public:
    vnsp_filter_rbj();

    void reset() override;
    float process (float x) override { return step (x); }
    void setBypass (bool on) override;
    void setResonanceNormalised (float x) override { setResonance (10.0f * x + 1.0f); }
    void updateCoefficients() override;
    virtual float processWithoutOffset (float x);

    float getA1() const { return a1; }
    float getA2() const { return a2; }
    float getB0() const { return b0; }
    float getB1() const { return b1; }
    float getB2() const { return b2; }
    float getW0() const { return w0; }
    float getOffset() const { return offset; }

protected:
    float output (float x) const { return b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2; }

    float step (float x)
    {
        const float y = output (x);
        x2 = x1;
        x1 = x;
        y2 = y1 + offset;
        y1 = y;
        offset = -offset;
        return y;
    }

    // Stores b0..b2 and the poles shared by every response, each divided by 1 + alpha.
    void setNormalisedCoefficients (float numerator0, float numerator1, float numerator2);

    float a1 = 0.0f, a2 = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float w0 = 0.0f, cosW0 = 1.0f, sinW0 = 0.0f, alpha = 0.0f;
    float offset = 1e-12f;
};

class vnsp_filter_rbj_low_pass final : public vnsp_filter_rbj
{
public:
    vnsp_filter_rbj_low_pass() { updateCoefficients(); }
    void updateCoefficients() override;
};

class vnsp_filter_rbj_high_pass final : public vnsp_filter_rbj
{
public:
    vnsp_filter_rbj_high_pass() { updateCoefficients(); }
    void updateCoefficients() override;
};

class vnsp_filter_rbj_notch : public vnsp_filter_rbj
{
public:
    vnsp_filter_rbj_notch() { updateCoefficients(); }
    void setResonanceNormalised (float x) override { setResonance (4.0f * x + 0.2f); }
    void updateCoefficients() override;
};

// 0 dB at the centre frequency.
class vnsp_filter_rbj_band_pass : public vnsp_filter_rbj
{
public:
    vnsp_filter_rbj_band_pass() { updateCoefficients(); }
    void setResonanceNormalised (float x) override { setResonance (7.0f * x + 1.0f); }
    void updateCoefficients() override;
};

// Band-pass whose output grows with Q; the histories keep the unscaled output.
class vnsp_filter_rbj_band_pass_gain_comp : public vnsp_filter_rbj_band_pass
{
public:
    float process (float x) override { return step (x) * ((resonance - 0.8f) * 0.2f + 1.2f); }
};

class CQuenbrook_filter_4PBPF : public vnsp_filter_rbj_band_pass_gain_comp
{
public:
    float process (float x) override
    {
        return step (x) * ((resonance - 0.8f) * 0.2f + 1.2f) * ((resonance - 1.0f) * 0.285f + 1.0f);
    }
};
