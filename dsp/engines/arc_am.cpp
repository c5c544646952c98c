/*
 * Multiplies the input by a blend of a constant 1 and a scaled, clamped oscillator.
 */
#include "dsp/engines/arc_am.h"

arcAM::arcAM (vnsp_context& context)
{
    oscInit (oscillator, context);
}

void arcAM::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: amount = value; break;
        case 1: oscSetParameter (oscillator, oscFrequencyControl, 800.0f * value + 40.0f); break;
        case 2: shape = 2.0f * value + 1.0f; break;
        default: break;
    }
}

float arcAM::process (float x)
{
    float s = oscProcess (oscillator) * shape;
    if (s > highLimit)
        s = highLimit;
    else if (s < lowLimit)
        s = lowLimit;
    // Amount 0 leaves x unchanged, 0.5 moves the gain between 0 and 1, and 1 multiplies by s
    // alone.
    return (amount * s + (1.0f - amount)) * x;
}
