#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TextFade
{
// The light text colour at alpha fadeIn (0 at or below 0, 255 at or above 1, else fadeIn x 255
// rounded to nearest, halves to even): the editor's captions fade in with it.
juce::Colour colour (float fadeIn);
} // namespace TextFade
