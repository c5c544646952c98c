#pragma once

// Images and colour probes for the look-and-feel tests.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace look_test
{
// An opaque software image filled with one colour.
inline juce::Image filledImage (int width, int height, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    return image;
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour 0x" << actual.toString() << ", expected 0x"
                                         << expected.toString() << " within " << tolerance;
}

// The opaque colour of `over` at its alpha painted on the opaque `under`.
inline juce::Colour blended (juce::Colour under, juce::Colour over)
{
    return under.overlaidWith (over);
}

inline int countPixelsNotEqualTo (const juce::Image& image, juce::Colour colour)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != colour)
                ++count;

    return count;
}
} // namespace look_test
