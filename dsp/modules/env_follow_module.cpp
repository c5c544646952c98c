/*
 * Follows a signal with one exponential step per sample, using a rising or a falling coefficient
 * worked out beforehand from a time in seconds. envFollowInit has to run first, since the rate is
 * read through the context. The input is not rectified, so negative samples can pull the value
 * below zero.
 */
#include "dsp/modules/env_follow_module.h"

#include "dsp/base/vnsp_context.h"

#include <cmath>

namespace
{
void setTime (const EnvFollowState& state, float seconds, float& coefficient, float& complement)
{
    const double rate = state.context->globalSampleRate;
    // After the set time the distance to a steady input has shrunk to 1/e: 0.001 s at 48000 Hz
    // gives exp(-1/48), about 0.9794, per sample.
    coefficient = static_cast<float> (std::exp (-1.0 / (rate * static_cast<double> (seconds))));
    complement = 1.0f - coefficient;
}
} // namespace

void envFollowInit (EnvFollowState& state, vnsp_context& context)
{
    state.context = &context;
    state.attackTime = 0.001f;
    state.releaseTime = 0.001f;
    envFollowUpdateCoefficients (state);
    state.value = 0.0f;
    state.input = 0.0f;
}

void envFollowUpdateCoefficients (EnvFollowState& state)
{
    setTime (state, state.attackTime, state.attackCoefficient, state.attackComplement);
    setTime (state, state.releaseTime, state.releaseCoefficient, state.releaseComplement);
}

void envFollowSetParameter (EnvFollowState& state, int id, float value)
{
    switch (id)
    {
        case envFollowAttackControl:
            state.attackTime = value;
            setTime (state, value, state.attackCoefficient, state.attackComplement);
            break;
        case envFollowReleaseControl:
            state.releaseTime = value;
            setTime (state, value, state.releaseCoefficient, state.releaseComplement);
            break;
        case envFollowInputControl: state.input = value; break;
        default: break;
    }
}

float envFollowProcess (EnvFollowState& state, float x)
{
    state.input = x;
    const float coefficient = x > state.value ? state.attackCoefficient : state.releaseCoefficient;
    // The coefficient is the share of the distance that remains: from value 0 toward input 1 with
    // 0.9794, the new value is 0.0206.
    state.value = (state.value - x) * coefficient + x;
    return state.value;
}

float envFollowGetValue (const EnvFollowState& state)
{
    return state.value;
}
