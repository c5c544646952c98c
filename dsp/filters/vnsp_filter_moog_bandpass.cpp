/*
 * Computes the band-pass coefficients; a resonance change redoes only the alpha-dependent part,
 * while updateCoefficients starts again from the frequency.
 */
#include "dsp/filters/vnsp_filter_moog_bandpass.h"

vnsp_filter_moog_bandpass::vnsp_filter_moog_bandpass()
{
    resonance = 0.2f;
    updateCoefficients();
}

void vnsp_filter_moog_bandpass::reset()
{
    x1 = x2 = y1 = y2 = 0.0f;
}

void vnsp_filter_moog_bandpass::setResonance (float r)
{
    if (! vnsp_changed (resonance, r))
        return;
    resonance = r;
    sinW0 = std::sin (w0);
    applyAlpha();
}

void vnsp_filter_moog_bandpass::updateCoefficients()
{
    w0 = static_cast<float> (frequency * 6.283185307179586 / sampleRate);
    cosW0 = std::cos (w0);
    sinW0 = std::sin (w0);
    applyAlpha();
}

// alpha = sin w0 / (2 Q) with Q = 50 r + 0.5.
void vnsp_filter_moog_bandpass::applyAlpha()
{
    // At r = 0.2 the divisor is 0.21 / 0.01 = 21, so Q is 10.5. At r = 0 it is still 1.
    alpha = sinW0 / ((resonance + 0.01f) / 0.01f);
    a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * cosW0 / a0;
    a2 = (1.0f - alpha) / a0;
}
