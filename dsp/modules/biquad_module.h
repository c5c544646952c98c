#pragma once

#include "dsp/filters/vnsp_cookbook_biquad.h"

struct vnsp_context;

// A cookbook biquad as a state record with free functions: nine responses, tuned from its
// instance's rate, in direct form I without an anti-denormal offset.

enum BiquadControl
{
    biquadFrequencyControl = 200, // Hz
    biquadQControl = 201,         // Q, and alpha from Q from now on
    biquadTypeControl = 210,      // vnsp_cookbook_biquad::Response 0 to 8, truncated; other numbers keep the coefficients
    biquadGainControl = 212,      // dB; the cookbook's A is 10^(dB / 40)
    biquadSlopeControl = 213,     // shelf slope, and alpha from the slope from now on
    biquadBandwidthControl = 214  // octaves, and alpha from the bandwidth from now on
};

// Alpha forms: those of vnsp_cookbook_biquad, and this one from the shelf slope.
constexpr int biquadAlphaFromSlope = 2;

struct BiquadState
{
    vnsp_cookbook_biquad biquad; // frequency, bandwidth, Q, type, A, the angle, alpha and the coefficients
    float gainDb = 0.0f;
    float shelfSlope = 1.0f;
    float output = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    vnsp_context* context = nullptr;
};

// A low-pass at 1000 Hz with Q 1 and gain 0 dB, computed whatever the state held, and a clear history.
void biquadInit (BiquadState& state, vnsp_context& context);
// Clears the output and the history.
void biquadReset (BiquadState& state);
// A known id whose value equals the stored one changes nothing; any unknown id recomputes the
// coefficients from the stored settings.
void biquadSetParameter (BiquadState& state, int id, float value);
float biquadProcess (BiquadState& state, float x);
