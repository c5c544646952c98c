#pragma once

#include <juce_graphics/juce_graphics.h>

// Turns a TrueType font into the framework's zlib-compressed custom-typeface stream: glyph records
// for the characters 1 to 255 (control characters and the space with empty outlines), outlines in
// lines and cubic curves only, and the font's pair kerning between those characters.
namespace TypefaceStreamBuilder
{
// Empty when the font cannot be read.
juce::MemoryBlock build (const juce::MemoryBlock& fontFile, const juce::String& name, float ascent);

// The outline with each quadratic segment replaced by the equal cubic one.
juce::Path withCubicSegments (const juce::Path&);
} // namespace TypefaceStreamBuilder
