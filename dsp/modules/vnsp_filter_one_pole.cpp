/*
 * Turns a corner frequency, the sample rate and, for the shelf, a gain into first-order
 * coefficients by tangent warping or by decaying exponentials. The setters here store their value
 * first and then go through updateCoefficients, which reads the stored fields. Each constructor
 * computes once, so the getters have results from the start.
 */
#include "dsp/modules/vnsp_filter_one_pole.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
}

vnsp_filter_prewarped_one_pole::vnsp_filter_prewarped_one_pole()
    : piOverRate (static_cast<float> (pi / static_cast<double> (sampleRate)))
{
    // A virtual call in a constructor does not reach a further derived class; the qualified name
    // makes that plain.
    vnsp_filter_prewarped_one_pole::updateCoefficients();
}

void vnsp_filter_prewarped_one_pole::setSampleRate (float rate)
{
    storeSampleRate (rate);
    // Renewed before the update, which reads piOverRate and not the rate itself.
    piOverRate = static_cast<float> (pi / static_cast<double> (rate));
    updateCoefficients();
}

void vnsp_filter_prewarped_one_pole::updateCoefficients()
{
    // At a quarter of the sample rate g is tan(pi / 4) = 1 and the coefficient 0; lower
    // frequencies move it toward -1.
    const float g = std::tan (piOverRate * frequency);
    coefficient = (g - 1.0f) / (g + 1.0f);
}

void vnsp_filter_prewarped_one_pole::setSecondControl (float value)
{
    if (! vnsp_changed (secondControl, value))
        return;
    secondControl = value;
    updateCoefficients();
}

vnsp_filter_bilinear_one_pole::vnsp_filter_bilinear_one_pole()
{
    computeLowPass();
}

void vnsp_filter_bilinear_one_pole::prewarp()
{
    // Both compute routines start here, so a recompute also ends a bypass.
    bypassed = 0;
    const double f = frequency;
    cornerRadians = 2.0 * pi * f;
    warpFactor = cornerRadians / std::tan (pi * f / static_cast<double> (sampleRate));
}

void vnsp_filter_bilinear_one_pole::computeLowPass()
{
    prewarp();
    // With t = tan(pi f / fs) this is t / (1 + t), and a1 is (t - 1) / (t + 1). At f = fs / 4 that
    // makes b0 = b1 = 0.5 and a1 = 0, and the gain at 0 Hz is 1.
    b0 = b1 = cornerRadians / (warpFactor + cornerRadians);
    a1 = (cornerRadians - warpFactor) / (warpFactor + cornerRadians);
}

void vnsp_filter_bilinear_one_pole::computePole()
{
    prewarp();
    a1 = (cornerRadians - warpFactor) / (warpFactor + cornerRadians);
}

void vnsp_filter_bilinear_one_pole::setBypass (bool on)
{
    if (! on)
    {
        updateCoefficients();
        return;
    }
    bypassed = 1;
    b0 = 1.0;
    b1 = 0.0;
    a1 = 0.0;
}

vnsp_filter_one_pole_shelf::vnsp_filter_one_pole_shelf()
{
    computeShelf();
}

void vnsp_filter_one_pole_shelf::setGain (float dB)
{
    if (! vnsp_changed (gainDb, dB))
        return;
    gainDb = dB;
    updateCoefficients();
}

// The upper corner lies a ratio A (1 / A for a cut) above F; poleAbove puts corner 1, the pole, there.
void vnsp_filter_one_pole_shelf::placeCorners (bool poleAbove)
{
    const float a = std::pow (10.0f, gainDb / 20.0f);
    const bool boost = a > 1.0f;
    // For F 1000 Hz, both 20 dB (a = 10) and -20 dB (a = 0.1) put the outer corner at 10000 Hz.
    const float outer = boost ? frequency * a : frequency / a;
    corner1 = poleAbove ? outer : frequency;
    corner2 = poleAbove ? frequency : outer;
}

float vnsp_filter_one_pole_shelf::exponentialFor (float cornerHz) const
{
    return std::exp (-3.1415927f * cornerHz / sampleRate);
}

void vnsp_filter_one_pole_shelf::computeShelf()
{
    placeCorners (gainDb > 0.0f);
    const float e1 = exponentialFor (corner1);
    const float e2 = exponentialFor (corner2);
    // This makes term1 + term2 equal 1 - e1, which gives unity gain at 0 Hz. At 0 dB the corners
    // coincide, m is -1 and the terms e1, 1, -e1 reduce to y = x.
    const float m = (1.0f - e1) / (e2 - 1.0f);
    terms[0] = e1;
    terms[1] = -m;
    terms[2] = m * e2;
}

void vnsp_filter_one_pole_shelf::computeInverseCorners()
{
    placeCorners (gainDb < 0.0f);
    terms[0] = exponentialFor (corner1);
    terms[1] = exponentialFor (corner2);
}

void vnsp_filter_one_pole_shelf::computeInverseZero()
{
    placeCorners (gainDb < 0.0f);
    // terms[0] and terms[2] keep what an earlier routine left there.
    terms[1] = exponentialFor (corner2);
}
