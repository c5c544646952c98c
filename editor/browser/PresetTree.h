#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Node types of the preset tree, by kind: 0 "Root", 1 "Folder", 2 "Preset".
extern const juce::StringArray presetNodeTypes;

// A tree node with "name", "path" and "index" set in that order. A kind outside 0 to 2 gives an
// invalid tree: the framework allows no node without a type.
juce::ValueTree makePresetNode (const juce::String& name, const juce::String& path, int kind, int index);
