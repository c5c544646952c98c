#pragma once

// Images and colour probes for the look-and-feel tests.

#include "colour_probes.h"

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
