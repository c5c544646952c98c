#pragma once

// Probing the colour of a painted pixel.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace colour_probe
{
inline bool channelsNear (juce::uint8 a, juce::uint8 b, int tolerance)
{
    return std::abs ((int) a - (int) b) <= tolerance;
}

inline ::testing::AssertionResult compared (bool near, juce::Colour actual, juce::Colour expected, int tolerance)
{
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "0x" << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of 0x" << expected.toDisplayString (true);
}

// Every channel, alpha included, within `tolerance` steps of the expected colour (premultiplied
// image storage loses a step or so of the colour channels at low alpha).
inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return compared (channelsNear (actual.getAlpha(), expected.getAlpha(), tolerance)
                         && channelsNear (actual.getRed(), expected.getRed(), tolerance)
                         && channelsNear (actual.getGreen(), expected.getGreen(), tolerance)
                         && channelsNear (actual.getBlue(), expected.getBlue(), tolerance),
                     actual, expected, tolerance);
}

// The same alpha, and the colour channels within `tolerance` steps.
inline ::testing::AssertionResult colourNearWithExactAlpha (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return compared (actual.getAlpha() == expected.getAlpha() && colourNear (actual, expected.withAlpha (actual.getAlpha()), tolerance),
                     actual, expected, tolerance);
}
} // namespace colour_probe
