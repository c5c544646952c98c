#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in input: a stereo bass riff of plucked tones, each channel peaking at 0.5.
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds);
