/*
 * Turns font data compiled into the program into typeface objects, or hands out the raw bytes as
 * memory blocks.
 */
#include "editor/look/EmbeddedTypefaces.h"

#include "TypefaceData.h"

namespace EmbeddedTypefaces
{
namespace
{
juce::Typeface::Ptr load (const char* data, int size)
{
    // False means the stream does not copy the data, which must therefore stay valid while it is
    // read.
    juce::MemoryInputStream stream (data, (size_t) size, false);
    // The returned reference-counted pointer takes ownership of the new object.
    return new juce::CustomTypeface (stream);
}
} // namespace

juce::Typeface::Ptr loadMedium()
{
    return load (TypefaceData::DINCondMedium_typeface, TypefaceData::DINCondMedium_typefaceSize);
}

juce::Typeface::Ptr loadBlack()
{
    return load (TypefaceData::DINCondBlack_typeface, TypefaceData::DINCondBlack_typefaceSize);
}

juce::MemoryBlock mediumStream()
{
    // The block holds its own copy of the bytes.
    return { TypefaceData::DINCondMedium_typeface, (size_t) TypefaceData::DINCondMedium_typefaceSize };
}

juce::MemoryBlock blackStream()
{
    return { TypefaceData::DINCondBlack_typeface, (size_t) TypefaceData::DINCondBlack_typefaceSize };
}
} // namespace EmbeddedTypefaces
