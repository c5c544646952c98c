/*
 * Keeps the three rate fields consistent and supplies the default setters of blocks and filters,
 * where a changed frequency or resonance leads to updateCoefficients.
 */
#include "dsp/base/vnsp_block.h"

void vnsp_block::storeSampleRate (float rate)
{
    sampleRate = rate;
    samplePeriod = 1.0f / rate;
    samplesPerMillisecond = rate * 0.001f;
}

void vnsp_block::setSampleRate (float rate)
{
    storeSampleRate (rate);
}

void vnsp_block::processBlock (const float* in, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = process (in[i]);
}

void vnsp_filter::setSampleRate (float rate)
{
    storeSampleRate (rate);
    // Both calls are virtual, so a derived filter's own versions run here.
    reset();
    updateCoefficients();
}

void vnsp_filter::setFrequency (float hz)
{
    if (! vnsp_changed (frequency, hz))
        return;
    frequency = hz;
    updateCoefficients();
}

void vnsp_filter::setResonance (float r)
{
    if (! vnsp_changed (resonance, r))
        return;
    resonance = r;
    updateCoefficients();
}
