#pragma once

#include <juce_graphics/juce_graphics.h>

// The two typefaces compiled into the plug-in. Each load builds a new typeface object that reads
// the stored bytes in place.
namespace EmbeddedTypefaces
{
juce::Typeface::Ptr loadMedium();
juce::Typeface::Ptr loadBlack();

// The stored (zlib-compressed) streams.
juce::MemoryBlock mediumStream();
juce::MemoryBlock blackStream();
} // namespace EmbeddedTypefaces
