/*
 * Forwards each setting to all four biquads, so that the low and high parts keep the same split
 * frequency and rate.
 */
#include "dsp/filters/vnsp_filter_crossover.h"

vnsp_filter_crossover_lr_4::vnsp_filter_crossover_lr_4()
{
    lowSection1.setResonance (0.707f);
    lowSection2.setResonance (0.707f);
    highSection1.setResonance (0.707f);
    highSection2.setResonance (0.707f);
}

void vnsp_filter_crossover_lr_4::setSampleRate (float rate)
{
    storeSampleRate (rate);
    lowSection1.setSampleRate (rate);
    lowSection2.setSampleRate (rate);
    highSection1.setSampleRate (rate);
    highSection2.setSampleRate (rate);
}

// While bypassed, both outputs of split equal the input, so their sum is twice the input.
// Switching bypass off clears the sections' histories.
void vnsp_filter_crossover_lr_4::setBypass (bool on)
{
    lowSection1.setBypass (on);
    lowSection2.setBypass (on);
    highSection1.setBypass (on);
    highSection2.setBypass (on);
}

void vnsp_filter_crossover_lr_4::setFrequency (float hz)
{
    lowSection1.setFrequency (hz);
    lowSection2.setFrequency (hz);
    highSection1.setFrequency (hz);
    highSection2.setFrequency (hz);
}
