#pragma once

#include "dsp/filters/vnsp_filter_rbj.h"

// Base of the band-split crossovers.
class vnsp_filter_crossover : public vnsp_filter
{
};

// Splits a signal at one frequency: two low-pass biquads in series for the low part, two high-pass
// biquads in series for the high part, all at Q 0.707. Driven through split; process passes through.
class vnsp_filter_crossover_lr_4 final : public vnsp_filter_crossover
{
public:
    vnsp_filter_crossover_lr_4();

    void setSampleRate (float rate) override;
    void setBypass (bool on) override;
    void setFrequency (float hz) override;
    // The split frequency held by the sections.
    float getFrequency() const override { return lowSection1.getFrequency(); }

    // Returns the low part and writes the high part through high. Defined here so that it inlines
    // into the caller's sample loop.
    virtual float split (float x, float* high)
    {
        *high = highSection1.process (highSection2.process (x));
        return lowSection1.process (lowSection2.process (x));
    }

private:
    vnsp_filter_rbj_low_pass lowSection1;  // output stage
    vnsp_filter_rbj_low_pass lowSection2;  // input stage
    vnsp_filter_rbj_high_pass highSection1; // output stage
    vnsp_filter_rbj_high_pass highSection2; // input stage
};
