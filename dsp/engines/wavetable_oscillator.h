#pragma once

#include "dsp/base/vnsp_context.h"

// A 512-point wavetable oscillator as a plain state record with free functions and numeric
// control ids. The phase runs in table positions and is read with linear interpolation.

constexpr int oscTableSize = 512;

// Control ids of oscSetParameter.
enum OscillatorControl
{
    oscFrequencyControl = 400, // Hz; the increment is fixed from the context's rate at this moment
    oscPhaseControl = 410,     // degrees, 0 up to 360
    oscPolarityControl = 415,  // 0 upright, anything else (NaN too) inverted
    oscWaveformControl = 420   // waveform number, truncated toward zero
};

struct OscillatorState
{
    float frequency = 0.0f;
    float phase = 0.0f;     // table positions, 0 <= phase < 512 after every step
    float increment = 0.0f; // table positions per sample
    float table[oscTableSize] = {}; // entries no construction has written yet are 0
    float polarity = 1.0f;
    int waveform = 0;
    float output = 0.0f;
    vnsp_context* context = nullptr; // source of the reciprocal sample rate
};

// sin(i * pi / 256) to six decimals: the first quarter of the sine waveform.
extern const float oscQuarterSineTable[128];

// Polarity +1, frequency, phase, increment and output 0, then the sine waveform.
void oscInit (OscillatorState& state, vnsp_context& context);
// Unknown ids are ignored.
void oscSetParameter (OscillatorState& state, int id, float value);
// Advances the phase one step and returns (and stores) the interpolated table value.
float oscProcess (OscillatorState& state);
