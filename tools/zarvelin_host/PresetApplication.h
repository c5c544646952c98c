#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

struct PresetValues
{
    juce::String name;
    std::vector<float> values; // normalised, by parameter index
};

// Reads a preset file with the plug-in core's own reading: the same file checks, parser, root tag
// and value texts; a missing value reads 0 as it does there. Nothing for a file the plug-in's open
// would refuse ("Error Loading Preset").
std::optional<PresetValues> readPresetFile (const juce::File& file, int numParameters);

// Sets every parameter to the preset's value, as the plug-in's open does through its own
// parameter path; through the host's parameters, which is all a hosted plug-in offers.
void applyPresetValues (const PresetValues& preset, const std::vector<juce::AudioProcessorParameter*>& parameters);
