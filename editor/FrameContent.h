#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What one frame of the editor shows, area by area: each area with a text that names everything
// drawn in it. Two frames compared give the areas to repaint.
class FrameContent
{
public:
    void add (juce::Rectangle<int> area, const juce::String& content);

    // The areas, old and new, whose content differs between `previous` and this frame; every
    // area when the two frames do not list the same areas in the same order.
    juce::RectangleList<int> differencesFrom (const FrameContent& previous) const;

    // Bits of a number as content, so that any change of it counts.
    static juce::String exactly (float value);
    static juce::String exactly (double value);

private:
    struct Entry
    {
        juce::Rectangle<int> area;
        juce::String content;
    };

    std::vector<Entry> entries;
};
