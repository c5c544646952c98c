/*
 * Builds the nodes of the preset tree, using the kind as an index into the type names; properties
 * are set without an undo manager.
 */
#include "editor/browser/PresetTree.h"

const juce::StringArray presetNodeTypes { "Root", "Folder", "Preset" };

juce::ValueTree makePresetNode (const juce::String& name, const juce::String& path, int kind, int index)
{
    if (kind < 0 || kind >= presetNodeTypes.size())
        return {};

    juce::ValueTree node (presetNodeTypes[kind]);
    node.setProperty ("name", name, nullptr);
    node.setProperty ("path", path, nullptr);
    node.setProperty ("index", index, nullptr);
    return node;
}
