/*
 * Hands resets, rate and frequency on to both sections so the cascade shares one cutoff; section
 * B's resonance is set only at construction.
 */
#include "dsp/filters/vnsp_filter_4php.h"

vnsp_filter_4PHP::vnsp_filter_4PHP()
{
    sectionB.setResonance (1.0f);
}

void vnsp_filter_4PHP::reset()
{
    sectionA.reset();
    sectionB.reset();
}

void vnsp_filter_4PHP::setSampleRate (float rate)
{
    storeSampleRate (rate);
    sectionA.setSampleRate (rate);
    sectionB.setSampleRate (rate);
}

void vnsp_filter_4PHP::setFrequency (float hz)
{
    sectionA.setFrequency (hz);
    sectionB.setFrequency (hz);
}
