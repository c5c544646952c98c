/*
 * Records a frame as an ordered list of areas with texts, and compares two such lists position by
 * position to find what to repaint.
 */
#include "editor/FrameContent.h"

#include <cstring>

void FrameContent::add (juce::Rectangle<int> area, const juce::String& content)
{
    entries.push_back ({ area, content });
}

juce::RectangleList<int> FrameContent::differencesFrom (const FrameContent& previous) const
{
    juce::RectangleList<int> changed;
    const bool sameAreas = previous.entries.size() == entries.size();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& now = entries[i];
        if (! sameAreas)
            changed.add (now.area);
        else if (const auto& before = previous.entries[i]; before.area != now.area || before.content != now.content)
        {
            // Both rectangles are needed when an area has moved: the old one to be cleared, the
            // new one to be drawn.
            changed.add (before.area);
            changed.add (now.area);
        }
    }
    if (! sameAreas)
        for (const auto& before : previous.entries)
            changed.add (before.area);
    return changed;
}

juce::String FrameContent::exactly (float value)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    // The bits are unsigned, so widening adds no sign digits: 1.0f gives 3f800000.
    return juce::String::toHexString ((juce::int64) bits);
}

juce::String FrameContent::exactly (double value)
{
    juce::int64 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return juce::String::toHexString (bits);
}
