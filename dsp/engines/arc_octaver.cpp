/*
 * Each sample yields a gated, a rectified and a dry part, summed by their knob levels and then
 * DC-blocked.
 */
#include "dsp/engines/arc_octaver.h"

#include "dsp/engines/arc_knob_curve.h"

#include <cmath>

void arcOctaver::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: dry = arcSquareLawKnob (value); break;
        case 1: half = arcSquareLawKnob (value); break;
        case 2: up = arcSquareLawKnob (value); break;
        default: break;
    }
}

// The flip-flop turns over on each crossing from strictly negative to strictly positive.
float arcOctaver::subOctave (float x)
{
    if (! (x > 0.0f))
        return 0.0f;
    if (previousInput < 0.0f)
        flipFlop = ! flipFlop;
    return flipFlop ? x : 0.0f;
}

float arcOctaver::process (float x)
{
    const float sub = subOctave (x);
    const float v = std::fabs (x) * up + (sub * half + x * dry);
    // Stored only after subOctave has compared it with the new sample; stored earlier, no crossing
    // would be seen.
    previousInput = x;
    return dcBlocker.process (v);
}
