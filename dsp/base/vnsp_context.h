#pragma once

#include <cstdint>

// The DSP values that a whole plug-in instance shares: the current sample rate for the objects
// that keep no copy of their own, the FILTERPOD anti-denormal offset and the X NOISE generator.
// Each processor owns one context and hands it to the objects that read it, so instances running
// at different rates on different threads never see each other's values.
struct vnsp_context
{
    float globalSampleRate = 44100.0f;
    float globalSampleRateInverse = 1.0f / 44100.0f;

    // Shared by every vnsp_filterpod of the instance; each process call adds it and flips its sign.
    double ladderOffset = 1e-12;

    // Shared by every X NOISE engine of the instance; advanced once per X NOISE sample.
    int32_t noiseState = 1337;

    void setGlobalSampleRate (float rate);
};
