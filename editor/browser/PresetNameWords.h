#pragma once

#include <juce_core/juce_core.h>

// The two word lists of the random preset names, 1000 entries each, in the order of the embedded
// data; constant for the life of the process.
extern const juce::StringArray presetNameAdjectives;
extern const juce::StringArray presetNameNouns;
