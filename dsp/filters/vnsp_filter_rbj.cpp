/*
 * Computes the coefficients of the biquad responses and handles their bypass. Each response first
 * runs the base update for cosW0 and alpha, then passes its own numerator to
 * setNormalisedCoefficients, which adds the shared poles.
 */
#include "dsp/filters/vnsp_filter_rbj.h"

#include <cmath>

vnsp_filter_rbj::vnsp_filter_rbj()
{
    frequency = 1000.0f;
    resonance = 0.707f;
    // Virtual calls do not reach a derived class from here, so each response class repeats the
    // update in its own constructor.
    vnsp_filter_rbj::updateCoefficients();
}

void vnsp_filter_rbj::reset()
{
    x1 = x2 = y1 = y2 = 0.0f;
}

void vnsp_filter_rbj::setBypass (bool on)
{
    if (on)
    {
        b0 = 1.0f;
        a1 = a2 = b1 = b2 = 0.0f;
        return;
    }
    // The histories hold unfiltered samples after a bypass, so they are cleared before the virtual
    // update restores the response's own coefficients.
    reset();
    updateCoefficients();
}

void vnsp_filter_rbj::updateCoefficients()
{
    constexpr double twoPi = 6.283185307179586;
    w0 = static_cast<float> (static_cast<double> (frequency) * twoPi / static_cast<double> (sampleRate));
    cosW0 = std::cos (w0);
    sinW0 = std::sin (w0);
    alpha = sinW0 * std::sinh (1.0f / (2.0f * resonance));
}

float vnsp_filter_rbj::processWithoutOffset (float x)
{
    // The output needs the old histories, so they shift afterwards, older entries first. The
    // offset keeps its sign here.
    const float y = output (x);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void vnsp_filter_rbj::setNormalisedCoefficients (float numerator0, float numerator1, float numerator2)
{
    const float a0 = 1.0f + alpha;
    b0 = numerator0 / a0;
    b1 = numerator1 / a0;
    b2 = numerator2 / a0;
    a1 = -2.0f * cosW0 / a0;
    a2 = (1.0f - alpha) / a0;
}

void vnsp_filter_rbj_low_pass::updateCoefficients()
{
    vnsp_filter_rbj::updateCoefficients();
    const float half = (1.0f - cosW0) / 2.0f;
    setNormalisedCoefficients (half, 1.0f - cosW0, half);
}

void vnsp_filter_rbj_high_pass::updateCoefficients()
{
    vnsp_filter_rbj::updateCoefficients();
    const float half = (1.0f + cosW0) / 2.0f;
    // The three terms sum to zero, which blocks a constant input.
    setNormalisedCoefficients (half, -(1.0f + cosW0), half);
}

void vnsp_filter_rbj_notch::updateCoefficients()
{
    vnsp_filter_rbj::updateCoefficients();
    setNormalisedCoefficients (1.0f, -2.0f * cosW0, 1.0f);
}

void vnsp_filter_rbj_band_pass::updateCoefficients()
{
    vnsp_filter_rbj::updateCoefficients();
    setNormalisedCoefficients (alpha, 0.0f, -alpha);
}
