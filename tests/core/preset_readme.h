#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <set>

// What resources/presets/README.md says about each preset: its description, whether it is listed
// among the presets meant to be louder or quieter than the init, and the promises of its row in
// the table of measured promises, one text each ("sub", "tail 0.5 s", ...).
struct PresetReadme
{
    std::map<juce::String, juce::String> descriptions;
    std::set<juce::String> levelExceptions;
    std::map<juce::String, juce::StringArray> measuredPromises;
};

PresetReadme readPresetReadme (const juce::File& readme);
