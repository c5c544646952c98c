/*
 * Computes biquad coefficients for three pass modes and two shelves. Each updateCoefficients
 * override runs the base class's version first, then hands the angle, an alpha and A to a
 * temporary shared computation and keeps its results divided by a0. The gain and slope setters
 * recompute without a reset, whereas a type change resets as well.
 */
#include "dsp/modules/vnsp_filter_rbj_cookbook.h"

#include "dsp/filters/vnsp_cookbook_biquad.h"

#include <cmath>

// Alpha is a parameter because the shelves derive their own from the slope, while the pass modes
// hand in the member alpha.
void vnsp_filter_rbj_cookbook::computeResponse (int response, float alphaValue, float a)
{
    vnsp_cookbook_biquad c;
    c.responseType = response;
    c.w0 = w0;
    c.sinW0 = sinW0;
    c.cosW0 = cosW0;
    c.alpha = alphaValue;
    c.gainA = a;
    c.computeResponse();
    // Dividing by a0 makes the leading output coefficient 1, so no further scaling by a0 is
    // needed.
    b0 = c.b0 / c.a0;
    b1 = c.b1 / c.a0;
    b2 = c.b2 / c.a0;
    a1 = c.a1 / c.a0;
    a2 = c.a2 / c.a0;
}

void vnsp_filter_rbj_multi_mode::updateCoefficients()
{
    vnsp_filter_rbj::updateCoefficients();
    switch (type)
    {
        case 0: computeResponse (vnsp_cookbook_biquad::lowPass, alpha, 1.0f); break;
        case 1: computeResponse (vnsp_cookbook_biquad::highPass, alpha, 1.0f); break;
        case 2: computeResponse (vnsp_cookbook_biquad::bandPassZeroDbPeak, alpha, 1.0f); break;
        default: break;
    }
}

void vnsp_filter_rbj_multi_mode::setType (int newType)
{
    if (newType == type)
        return;
    // Stored before the update, which switches on it.
    type = newType;
    reset();
    updateCoefficients();
}

void vnsp_filter_rbj_shelf::setGain (float dB)
{
    if (! vnsp_changed (gainDb, dB))
        return;
    gainDb = dB;
    updateCoefficients();
}

void vnsp_filter_rbj_shelf::setSlope (float slope)
{
    if (! vnsp_changed (shelfSlope, slope))
        return;
    shelfSlope = slope;
    updateCoefficients();
}

// The shared computation takes alpha and forms 2 sqrt(A) alpha itself.
void vnsp_filter_rbj_shelf::computeShelf (int response)
{
    vnsp_filter_rbj::updateCoefficients();
    a = std::pow (10.0f, gainDb / 40.0f);
    beta = std::sqrt ((a * a + 1.0f) / shelfSlope - (a - 1.0f) * (a - 1.0f));
    // Dividing by 2 sqrt(A) cancels the factor applied later, leaving beta sin w0 there. At 0 dB
    // and slope 1, beta is sqrt(2) and alpha about 0.707 sin w0.
    computeResponse (response, beta * sinW0 / (2.0f * std::sqrt (a)), a);
}

void vnsp_filter_rbj_low_shelf::updateCoefficients()
{
    computeShelf (vnsp_cookbook_biquad::lowShelf);
}

void vnsp_filter_rbj_high_shelf::updateCoefficients()
{
    computeShelf (vnsp_cookbook_biquad::highShelf);
}
