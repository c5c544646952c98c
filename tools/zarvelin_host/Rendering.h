#pragma once

#include "HeapCallCount.h"

#include <juce_audio_processors/juce_audio_processors.h>

struct SignalLevels
{
    float peak = 0.0f;
    double rms = 0.0;
};

// Peak and RMS over every sample of every channel.
SignalLevels measureLevels (const juce::AudioBuffer<float>& signal);

// The signal with `numChannels` channels: missing ones repeat the last channel, extra ones are dropped.
juce::AudioBuffer<float> matchChannels (const juce::AudioBuffer<float>& signal, int numChannels);

// Blocks a plug-in may take to settle in before its processing's heap calls are counted.
constexpr int warmUpBlocks = 2;

// Runs `input` (one channel per plug-in input) through the prepared plug-in block by block. The
// heap calls of the processBlock calls after the warm-up blocks are added to `heapCalls`.
juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin,
                                        const juce::AudioBuffer<float>& input,
                                        int numOutputChannels,
                                        int blockSize,
                                        HeapCalls& heapCalls);

// output − input per output channel, each output channel against its input (the last input
// channel standing in for a missing one).
juce::AudioBuffer<float> subtractInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input);
