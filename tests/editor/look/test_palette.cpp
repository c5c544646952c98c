// The palette holds the colours the windows are drawn with; the painting tests name them from it,
// so this table is where their values are checked.

#include "editor/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
struct PaletteEntry
{
    const char* name;
    const juce::Colour& colour;
    juce::uint32 argb;
};

const PaletteEntry paletteEntries[] = {
    { "dark background", Palette::darkBackground, 0xff29292a },
    { "outer background", Palette::outerBackground, 0xff000000 },
    { "panel", Palette::panel, 0xff242424 },
    { "browser background", Palette::browserBackground, 0xff0a0a0a },
    { "light text", Palette::lightText, 0xffe7e7e7 },
    { "dim text", Palette::dimText, 0x64e7e7e7 },
    { "accent red", Palette::accentRed, 0xffd90130 },
    { "orange", Palette::orange, 0xffc75a16 },
    { "blue", Palette::blue, 0xff49798f },
    { "amber", Palette::amber, 0xffc4791f },
    { "active band", Palette::activeBand, 0xffff4500 },
    { "grey", Palette::grey, 0xff555555 },
};
} // namespace

TEST (Palette, EachColourHasItsValue)
{
    for (const auto& entry : paletteEntries)
        EXPECT_EQ (entry.colour.getARGB(), entry.argb) << entry.name;
}
