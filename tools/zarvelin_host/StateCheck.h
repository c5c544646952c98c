#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

struct StateCheckResult
{
    size_t stateSize = 0;
    bool changedByEditing = false;     // editing every parameter changed the state
    bool identicalAfterRestore = false;
    int valuesNotRestored = 0;         // parameters whose value differs after the restore

    bool passed() const { return changedByEditing && identicalAfterRestore && valuesNotRestored == 0; }
};

// Gets the state, moves every parameter to another value, restores the state and gets it again.
StateCheckResult checkStateRoundTrip (juce::AudioPluginInstance& plugin,
                                      const std::vector<juce::AudioProcessorParameter*>& parameters);

// The plug-in's state as its format stores it: the VST3 component state, or the VST2 bank
// that the framework's VST2 hosting saves.
juce::MemoryBlock getFormatState (juce::AudioPluginInstance& plugin);

// Hands the plug-in a state in the form getFormatState returns.
void setFormatState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state);

// Restores such a state and tells whether the plug-in took it. A plug-in ignores bytes it cannot
// read without a word, so the state is first handed to it with every parameter moved away from
// its value: bytes that were taken change the state from that; then the parameters go back and
// the state is restored for good. False leaves the plug-in as it was.
bool restoreFormatState (juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& parameters,
                         const juce::MemoryBlock& state);
