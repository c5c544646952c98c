/*
 * Each sample takes one of two paths: a loud one enters the ring and rearms playback, a quiet one
 * is replaced by the ring read backwards.
 */
#include "dsp/engines/arc_mirror.h"

#include "dsp/engines/arc_knob_curve.h"

void arcMirror::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: threshold = value * value * 0.2f; break;
        case 1: decay = arcSquareLawKnob (value); break;
        case 2: gain = arcSquareLawKnob (value); break;
        default: break;
    }
}

float arcMirror::record (float x)
{
    buffer[writeCount] = x;
    writeCount = (writeCount + 1 == bufferSize) ? 0 : writeCount + 1;
    // Undoes the decay of earlier passes, so the next quiet stretch starts at full level.
    playbackMultiplier = 1.0f;
    readIndex = writeCount;
    return x * gain;
}

// Runs from the slot the next recording will take down to slot 0, then starts that pass again.
float arcMirror::playBack()
{
    const float v = -buffer[readIndex] * playbackMultiplier;
    if (--readIndex < 0)
    {
        playbackMultiplier *= decay;
        readIndex = writeCount;
    }
    return v * gain;
}

float arcMirror::process (float x)
{
    // Squaring drops the sign: knob value 0.5 gives threshold 0.05, exceeded above a magnitude of
    // about 0.224.
    return (x * x > threshold) ? record (x) : playBack();
}
