/*
 * Runs the recursions of the second-order sections and derives the coefficients of those that tune
 * themselves. A process call handles one sample: it works out the output from the stored
 * histories, then shifts them, so samples have to arrive in order. New coefficients leave the
 * histories as they are, and reset clears the histories without touching the coefficients.
 */
#include "dsp/modules/vnsp_filter_sections.h"

#include <cmath>

void vnsp_filter_biquad_double::reset()
{
    x1 = x2 = y1 = y2 = 0.0f;
}

float vnsp_filter_biquad_double::process (float x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value is overwritten first; the other way round, x2 would receive the new x.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = static_cast<float> (y);
    return static_cast<float> (y);
}

void vnsp_filter_biquad_double::setCoefficients (double newB0, double newB1, double newB2, double newA1, double newA2)
{
    b0 = newB0;
    b1 = newB1;
    b2 = newB2;
    a1 = newA1;
    a2 = newA2;
}

vnsp_filter_exponential_section::vnsp_filter_exponential_section()
{
    vnsp_filter_exponential_section::updateCoefficients();
}

void vnsp_filter_exponential_section::reset()
{
    s1 = s2 = 0.0f;
}

void vnsp_filter_exponential_section::updateCoefficients()
{
    pole = std::exp (-3.1415927f * frequency * samplePeriod);
    const float a = (1.0f - pole) / 1.12f;
    // For a positive frequency the pole is below 1 and c lies between 0 and about 0.107, which
    // keeps the recursion stable.
    c = 0.12f * a;
}

float vnsp_filter_exponential_section::process (float x)
{
    const float next = x + pole * s1 - c * s2;
    // The numerator c, -pole, 1 is the denominator 1, -pole, c reversed, hence the unit gain.
    const float y = c * next - pole * s1 + s2;
    s2 = s1;
    s1 = next;
    return y;
}

void vnsp_filter_second_order_section::reset()
{
    s1 = s2 = 0.0f;
}

float vnsp_filter_second_order_section::process (float x)
{
    const float next = c1 * s1 + c2 * s2 + c5 * x;
    const float y = c4 * s1 + c3 * next + s2;
    s2 = s1;
    s1 = next;
    return y;
}

void vnsp_filter_second_order_section::setCoefficients (float newC1, float newC2, float newC3, float newC4, float newC5)
{
    c1 = newC1;
    c2 = newC2;
    c3 = newC3;
    c4 = newC4;
    c5 = newC5;
}

vnsp_filter_resonator::vnsp_filter_resonator()
{
    // Set before the update, which divides by it.
    resonance = 1.0f;
    vnsp_filter_resonator::updateCoefficients();
}

void vnsp_filter_resonator::updateCoefficients()
{
    // theta is half the pole angle: at a quarter of the sample rate it is pi / 4, so the cosine
    // and a1 come out at about 0.
    const float theta = frequency * 3.1415927f / sampleRate;
    const float d = -theta / resonance;
    a1 = 2.0f * std::cos (2.0f * theta) * std::exp (d);
    a2 = std::exp (2.0f * d);
}
