#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

// Opening the plug-in's editor in a real window, as a host does. Needs an X display.
struct EditorSize
{
    int width = 0;
    int height = 0;
};

// Opens the editor, waits until it is on screen, reports its size and closes it again.
std::optional<EditorSize> openAndCloseEditor (juce::AudioPluginInstance& plugin);

// Opens the editor and drags its bottom-right corner by (dx, dy) with the X test pointer
// (xdotool), as a user would; returns the editor's size after the drag, with the window closed.
std::optional<EditorSize> dragEditorCorner (juce::AudioPluginInstance& plugin, int dx, int dy);

// Opens and closes the editors of all the instances together, `cycles` times; false when an
// editor did not open.
bool cycleEditors (const std::vector<juce::AudioPluginInstance*>& plugins, int cycles);
