/*
 * Shapes samples with the transfer curves of the simpler engines and maps their knobs to the
 * values those curves use. Each setParameter stores or derives its settings ahead of time, so
 * process only reads them. FUZZ and RECTIFY pass the shaped sample through dcBlocker as a last
 * step, and TUBE CLIP rebuilds its knee after a knob call.
 */
#include "dsp/engines/arc_engines_memoryless.h"

#include "dsp/engines/fuzz_curve.h"

#include <cmath>

void arcFuzz::setParameter (int knob, float value)
{
    if (knob == 0)
        amount = value;
}

float arcFuzz::process (float x)
{
    return dcBlocker.process (fuzzCurve (x, amount, outputGain));
}

void arcSaturate::setParameter (int knob, float value)
{
    if (knob == 0)
        shaper.setDrive (value * 15.0f + 1.5f);
}

void arcDistort::setParameter (int knob, float value)
{
    if (knob == 0)
        shaper.setMix (value);
    else if (knob == 1)
        shaper.setDrive (value * 4.0f + 1.0f);
}

void arcClip::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: gain = value * 9.0f + 1.0f; break;
        // LOW moves the lower limit from 0 to -1 and HIGH the upper one from 0 to 1; with both
        // knobs at 0 the output is 0.
        case 1: low = -value; break;
        case 2: high = value; break;
        default: break;
    }
}

float arcClip::process (float x)
{
    const float y = x * gain;
    if (y > high)
        return high;
    if (y < low)
        return low;
    return y;
}

void arcSineWarp::setParameter (int knob, float value)
{
    if (knob != 0)
        return;
    factor = value * 4.0f + 0.5f;
    // The factor is the number of sine cycles per unit of input, 0.5 to 4.5. At 0.5, an input of
    // 0.5 gives sin(pi / 2) = 1.
    phaseMultiplier = static_cast<double> (factor) * 6.283185307179586;
}

float arcSineWarp::process (float x)
{
    return static_cast<float> (std::sin (static_cast<double> (x) * phaseMultiplier));
}

void arcWavy::setParameter (int knob, float value)
{
    if (knob == 0)
        depth = value;
    else if (knob == 1)
        rate = static_cast<float> (static_cast<double> (value) * 62.83185307179586);
}

float arcWavy::process (float x)
{
    return x + depth * std::sin (x * rate);
}

void arcRectify::setParameter (int knob, float value)
{
    // Runs from 1 to -1. With round at 0, a knob of 0 keeps negative input, 0.5 removes it and 1
    // flips it to positive.
    if (knob == 0)
        slope = 1.0f - 2.0f * value;
    else if (knob == 1)
        round = value;
}

float arcRectify::process (float x)
{
    const float a = slope;
    const float m = round;
    const float shaped = x < 0.0f ? a * x * (1.0f - m) + x * x * m
                                  : ((1.0f - a) * x * x + a * x) * m + (1.0f - m) * x;
    return dcBlocker.process (shaped);
}

void arcTubeclip::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: drive = value * 9.0f + 1.0f; break;
        case 1: bite = 1.0f - value; break;
        case 2:
            mix = value;
            dry = 1.0f - value;
            break;
        default: break;
    }
    updateKnee();
}

void arcTubeclip::updateKnee()
{
    kneeWidth = static_cast<float> (static_cast<double> (ceiling) / 0.41421356237309515 * static_cast<double> (bite));
    kneeRadius = static_cast<float> (static_cast<double> (kneeWidth) * 1.4142135623730951);
    // The radius exceeds the width by ceiling * bite, so the knee starts at ceiling * (1 - bite).
    // With the BITE knob at 0 it starts at 0; at 1 it has no width and leaves a hard corner at the
    // ceiling.
    kneeStart = ceiling - (kneeRadius - kneeWidth);
}

float arcTubeclip::limit (float e) const
{
    const float kneeEnd = kneeStart + kneeWidth;
    if (e < kneeStart)
        return e;
    if (e > kneeEnd)
        return ceiling;
    const float fromEnd = e - kneeEnd;
    // A circular arc that leaves the straight part at kneeStart with slope 1 and meets the ceiling
    // at kneeEnd with slope 0, so neither joint has a corner.
    return std::sqrt (kneeRadius * kneeRadius - fromEnd * fromEnd) + (ceiling - kneeRadius);
}

float arcTubeclip::process (float x)
{
    const float driven = x * drive;
    const float dryPart = x * dry;
    float wetSign = mix;
    float e = 1.0f;
    // At -1.41 the parabola reaches its minimum of -1, which the branch for lower input holds as
    // magnitude 1 with a negative sign, so the curve has no jump.
    if (driven > -1.41f)
    {
        const float shifted = driven + 1.41f;
        const float u = shifted * 0.5f * shifted - 1.0f;
        if (u < 0.0f)
        {
            // limit works on magnitudes, so the sign is carried by wetSign and both halves share
            // one knee.
            e = -u;
            wetSign = -mix;
        }
        else
        {
            e = u;
        }
    }
    else
    {
        wetSign = -mix;
    }
    return limit (e) * wetSign + dryPart;
}
