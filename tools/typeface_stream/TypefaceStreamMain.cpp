// zarvelin_typeface_stream <font.ttf> <typeface name> <ascent> <output>

#include "TypefaceStreamBuilder.h"

#include <iostream>

// Returns 2 for a wrong argument count, 1 when reading, converting or writing fails, and 0 on
// success.
int main (int argc, char* argv[])
{
    if (argc != 5)
    {
        std::cerr << "usage: zarvelin_typeface_stream <font.ttf> <typeface name> <ascent> <output>\n";
        return 2;
    }

    juce::MemoryBlock font;

    if (! juce::File (argv[1]).loadFileAsData (font))
    {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }

    // The font loader is a framework singleton that is released at shutdown.
    juce::initialiseJuce_GUI();
    // The stream is a block of its own, so it can still be used after the shutdown below. Ascent
    // text that is not a number reads as 0.
    const auto stream = TypefaceStreamBuilder::build (font, juce::String::fromUTF8 (argv[2]),
                                                      juce::String (argv[3]).getFloatValue());
    juce::shutdownJuce_GUI();

    // The empty test comes first, so a failed conversion leaves an existing output file alone.
    if (stream.isEmpty() || ! juce::File (argv[4]).replaceWithData (stream.getData(), stream.getSize()))
    {
        std::cerr << "cannot write the typeface stream " << argv[4] << "\n";
        return 1;
    }

    return 0;
}
