/*
 * Runs one second-order section from a plain record: the setter stores a changed control, switches
 * the alpha form for Q, slope and bandwidth, and recomputes the coefficients that the process call
 * then combines with the history. biquadInit has to come first, because the sample rate is read
 * through the context it stores. A control change leaves the history alone, so the signal carries
 * on across a retune.
 */
#include "dsp/modules/biquad_module.h"

#include "dsp/base/vnsp_block.h"
#include "dsp/base/vnsp_context.h"
#include "dsp/base/vnsp_float_to_int.h"

#include <cmath>

namespace
{
// The cookbook's shelf-slope alpha: sin w0 / 2 x sqrt((A + 1/A)(1/S - 1) + 2).
float alphaFromSlope (float sinW0, float a, float slope)
{
    // At slope 1 the gain term vanishes and alpha is sinW0 / sqrt(2) for any A: sinW0 0.5 gives
    // about 0.354.
    return sinW0 / 2.0f * std::sqrt ((a + 1.0f / a) * (1.0f / slope - 1.0f) + 2.0f);
}

void updateCoefficients (BiquadState& state)
{
    vnsp_cookbook_biquad& c = state.biquad;
    const float inverseRate = state.context->globalSampleRateInverse;
    // Runs first even in the slope form, because the alpha below needs sinW0 for the current
    // frequency and rate.
    c.recompute (inverseRate);
    // The shared computation keeps alpha in this form: set it for the new angle and recompute.
    if (c.alphaForm == biquadAlphaFromSlope)
    {
        c.alpha = alphaFromSlope (c.sinW0, c.gainA, state.shelfSlope);
        c.recompute (inverseRate);
    }
}

// Stores a changed value and reports whether it changed.
bool storeChanged (float& stored, float value)
{
    if (! vnsp_changed (stored, value))
        return false;
    stored = value;
    return true;
}
} // namespace

void biquadInit (BiquadState& state, vnsp_context& context)
{
    state.context = &context;
    vnsp_cookbook_biquad& c = state.biquad;
    // Fields are written directly, since the setter would skip a value already held. The bandwidth
    // and the shelf slope keep what they had.
    c.gainA = 1.0f;
    state.gainDb = 0.0f;
    c.alphaForm = vnsp_cookbook_biquad::alphaFromQ;
    c.q = 1.0f;
    c.responseType = vnsp_cookbook_biquad::lowPass;
    c.frequency = 1000.0f;
    updateCoefficients (state);
    biquadReset (state);
}

void biquadReset (BiquadState& state)
{
    state.output = 0.0f;
    state.x1 = state.x2 = state.y1 = state.y2 = 0.0f;
}

void biquadSetParameter (BiquadState& state, int id, float value)
{
    vnsp_cookbook_biquad& c = state.biquad;
    switch (id)
    {
        case biquadFrequencyControl:
            if (! storeChanged (c.frequency, value))
                return;
            break;
        case biquadQControl:
            // An equal Q returns before the alpha form is set, so repeating the old Q after a
            // slope change leaves the slope form in force.
            if (! storeChanged (c.q, value))
                return;
            c.alphaForm = vnsp_cookbook_biquad::alphaFromQ;
            break;
        case biquadTypeControl:
        {
            const int type = vnsp_truncate_saturating (value);
            // Compared after truncation, so 2.2 followed by 2.7 is no change.
            if (type == c.responseType)
                return;
            c.responseType = type;
            break;
        }
        case biquadGainControl:
            if (! storeChanged (state.gainDb, value))
                return;
            // 20 dB gives A = 10^0.5, about 3.162. The alpha form stays, and in the slope form the
            // update also renews alpha from the new A.
            c.gainA = std::pow (10.0f, value / 40.0f);
            break;
        case biquadSlopeControl:
            if (! storeChanged (state.shelfSlope, value))
                return;
            c.alphaForm = biquadAlphaFromSlope;
            break;
        case biquadBandwidthControl:
            if (! storeChanged (c.bandwidth, value))
                return;
            c.alphaForm = vnsp_cookbook_biquad::alphaFromBandwidth;
            break;
        default: break;
    }
    updateCoefficients (state);
}

float biquadProcess (BiquadState& state, float x)
{
    const vnsp_cookbook_biquad& c = state.biquad;
    const float g = c.inverseA0;
    // The coefficients are held undivided by a0, so each term is scaled by its inverse here.
    const float y = (g * c.b1 * state.x1 + g * c.b0 * x) + g * c.b2 * state.x2 - g * c.a1 * state.y1 - g * c.a2 * state.y2;
    // The older samples move first; otherwise x2 and y2 would receive the new values.
    state.x2 = state.x1;
    state.x1 = x;
    state.y2 = state.y1;
    state.y1 = y;
    state.output = y;
    return y;
}
