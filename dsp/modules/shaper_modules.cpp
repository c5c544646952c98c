/*
 * Maps single samples through a fuzz curve, a hard limiter or a sine, each with its own settings
 * record. The stored output is a copy of the last result and does not enter the next one.
 */
#include "dsp/modules/shaper_modules.h"

#include "dsp/engines/fuzz_curve.h"

#include <cmath>

void fuzzInit (FuzzState& state)
{
    state = FuzzState {};
}

void fuzzSetParameter (FuzzState& state, int id, float value)
{
    if (id == fuzzAmountControl)
        state.amount = value;
    else if (id == fuzzGainControl)
        state.gain = value;
}

float fuzzProcess (FuzzState& state, float x)
{
    state.output = fuzzCurve (x, state.amount, state.gain);
    return state.output;
}

void clipInit (ClipState& state)
{
    state = ClipState {};
}

void clipSetParameter (ClipState& state, int id, float value)
{
    switch (id)
    {
        case clipLowControl: state.low = value; break;
        case clipHighControl: state.high = value; break;
        case clipGainControl: state.gain = value; break;
        default: break;
    }
}

float clipProcess (ClipState& state, float x)
{
    const float y = x * state.gain;
    // The high limit is tested first, so with low 0.5 and high 0.2 a scaled input of 0.3 gives
    // 0.2. NaN fails both tests and passes through.
    state.output = y > state.high ? state.high : (y < state.low ? state.low : y);
    return state.output;
}

void sineWarpInit (SineWarpState& state)
{
    state = SineWarpState {};
}

void sineWarpSetParameter (SineWarpState& state, int, float value)
{
    state.factor = value;
    // Derived here to spare the process call a multiplication; it has to change together with
    // factor.
    state.multiplier = static_cast<double> (value) * 6.283185307179586;
}

float sineWarpProcess (SineWarpState& state, float x)
{
    // At factor 1 the sine completes one cycle per unit of input: 0.25 gives 1 and 0.5 gives about
    // 0.
    state.output = static_cast<float> (std::sin (static_cast<double> (x) * state.multiplier));
    return state.output;
}
