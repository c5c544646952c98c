/*
 * Runs the two-stage low-pass and forwards settings to the sections of the band-pass built on it.
 * Coefficients depend on frequency and rate only, so a resonance change just replaces k.
 */
#include "dsp/filters/vnsp_filter_ms20.h"

#include <algorithm>
#include <cmath>

vnsp_filter_ms20_lp::vnsp_filter_ms20_lp()
{
    frequency = 1000.0f;
    resonance = 0.0f;
    vnsp_filter_ms20_lp::updateCoefficients();
}

void vnsp_filter_ms20_lp::reset()
{
    u1 = s1 = u2 = y = 0.0f;
}

void vnsp_filter_ms20_lp::setFrequency (float hz)
{
    frequency = hz;
    updateCoefficients();
}

void vnsp_filter_ms20_lp::setResonanceNormalised (float x)
{
    k = 2.5f * x;
    resonance = k;
}

void vnsp_filter_ms20_lp::updateCoefficients()
{
    const float g = std::tan (frequency * 3.1415927f * (1.0f / sampleRate));
    // Each stage has a gain of 2b / (1 + a) at 0 Hz, which works out at 1 for these values.
    b = g / (g + 1.0f);
    a = (g - 1.0f) / (g + 1.0f);
}

float vnsp_filter_ms20_lp::step (float x)
{
    float f = k * y;
    // Up to 0.6 the feedback passes unchanged, and beyond that its slope falls to a quarter: 1.0
    // becomes 0.25 + 0.45 = 0.7. The y used is the previous sample's output.
    f = 0.25f * f + 0.75f * std::clamp (f, -0.6f, 0.6f);

    float v = (x - f) * b;
    s1 = v + u1 - a * s1;
    u1 = v;

    v = (s1 + f) * b;
    y = v + u2 - a * y;
    u2 = v;
    return y;
}

void CBasicBPF::reset()
{
    ms20Section.reset();
    highPassSection.reset();
}

void CBasicBPF::setSampleRate (float rate)
{
    storeSampleRate (rate);
    ms20Section.setSampleRate (rate);
    highPassSection.setSampleRate (rate);
}

void CBasicBPF::setFrequency (float hz)
{
    ms20Section.setFrequency (hz);
    highPassSection.setFrequency (hz);
}
