#pragma once

#include "dsp/filters/vnsp_filter_rbj.h"

// Two high-pass biquads in series: section B, fixed at Q 1, then section A, whose Q follows the
// resonance. The frequency and the rate go to both sections; the getters report section A.
class vnsp_filter_4PHP : public vnsp_filter
{
public:
    vnsp_filter_4PHP();

    void reset() override;
    void setSampleRate (float rate) override;
    float process (float x) override { return sectionA.process (sectionB.process (x)); }
    void setFrequency (float hz) override;
    void setResonance (float q) override { sectionA.setResonance (q); }
    void setResonanceNormalised (float x) override { setResonance (12.0f * x + 1.0f); }
    float getFrequency() const override { return sectionA.getFrequency(); }
    float getResonance() const override { return sectionA.getResonance(); }

private:
    vnsp_filter_rbj_high_pass sectionA;
    vnsp_filter_rbj_high_pass sectionB;
};
