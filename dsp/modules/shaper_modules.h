#pragma once

// The memoryless shapers of FUZZ, CLIP and WARP as state records with free functions. They keep
// their settings as given (no knob mapping) and have no DC blocker.

enum FuzzControl
{
    fuzzAmountControl = 630, // input drive x (amount x 31.415926536 + 1)
    fuzzGainControl = 632    // output gain; 0 on a fresh state, so it is silent until set
};

struct FuzzState
{
    float amount = 0.0f;
    float gain = 0.0f;
    float output = 0.0f;
};

void fuzzInit (FuzzState& state);
// Unknown ids are ignored.
void fuzzSetParameter (FuzzState& state, int id, float value);
// The fuzz transfer curve; a NaN input reads the centre of the curve, as 0 does.
float fuzzProcess (FuzzState& state, float x);

enum ClipControl
{
    clipLowControl = 600,
    clipHighControl = 601,
    clipGainControl = 610
};

struct ClipState
{
    float high = 0.9f;
    float low = -0.9f;
    float gain = 1.0f;
    float output = 0.0f;
};

void clipInit (ClipState& state);
// Unknown ids are ignored.
void clipSetParameter (ClipState& state, int id, float value);
// x times the gain, limited to high above and to low below.
float clipProcess (ClipState& state, float x);

struct SineWarpState
{
    float factor = 1.0f;
    double multiplier = 6.283185307179586; // factor x 2 pi
    float output = 0.0f;
};

void sineWarpInit (SineWarpState& state);
// Every id sets the factor.
void sineWarpSetParameter (SineWarpState& state, int id, float value);
// sin(x x factor x 2 pi).
float sineWarpProcess (SineWarpState& state, float x);
