#pragma once

#include "dsp/filters/vnsp_filter_rbj.h"

// Two-pole resonant low-pass: two bilinear one-pole stages with a soft-limited feedback from the
// output, taken off before the first stage and put back before the second, so it cancels at 0 Hz.
// The resonance field mirrors the feedback amount k.
class vnsp_filter_ms20_lp : public vnsp_filter
{
public:
    vnsp_filter_ms20_lp();

    void reset() override;
    float process (float x) override { return step (x); }
    // Recomputes on every call, without a change test.
    void setFrequency (float hz) override;
    void setResonanceNormalised (float x) override;
    void updateCoefficients() override;

    float getFeedback() const { return k; }

protected:
    float step (float x);

    float a = 0.0f; // (g - 1) / (g + 1)
    float b = 0.0f; // g / (g + 1)
    float k = 0.0f;
    float u1 = 0.0f;
    float s1 = 0.0f;
    float u2 = 0.0f;
    float y = 0.0f;
};

// The input minus the MS20 low-pass output.
class vnsp_filter_ms20_hp : public vnsp_filter_ms20_lp
{
public:
    float process (float x) override { return x - step (x); }
};

// The MS20 low-pass followed by a biquad high-pass at the same frequency, times 4.
class CBasicBPF : public vnsp_filter
{
public:
    void reset() override;
    void setSampleRate (float rate) override;
    float process (float x) override { return 4.0f * highPassSection.process (ms20Section.process (x)); }
    void setFrequency (float hz) override;
    // The frequency held by the sections.
    float getFrequency() const override { return ms20Section.getFrequency(); }
    void setResonanceNormalised (float x) override { ms20Section.setResonanceNormalised (x); }

private:
    vnsp_filter_ms20_lp ms20Section;
    vnsp_filter_rbj_high_pass highPassSection;
};
