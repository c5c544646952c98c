/*
 * Rebuilds a font as a custom typeface and serialises it, reading the file in two ways. The
 * framework's loader supplies outlines and advance widths; the table reader decides which
 * characters exist and supplies the kerning. build() rejects an unusable font first, then adds
 * glyphs and kerning over one fixed character range and writes the result to memory.
 */
#include "TypefaceStreamBuilder.h"

#include "FontTables.h"

namespace TypefaceStreamBuilder
{
namespace
{
constexpr juce::juce_wchar firstCharacter = 1;
constexpr juce::juce_wchar lastCharacter = 255;

bool isControlCharacter (juce::juce_wchar c)
{
    // Covers 1 to 31 and 127 to 159. Character 160, the no-break space, is not a control character
    // here.
    return c < 32 || (c >= 127 && c < 160);
}

bool isDrawable (const FontTables& tables, juce::juce_wchar c)
{
    return ! isControlCharacter (c) && tables.glyphForCharacter ((uint32_t) c) != 0;
}

bool hasOutline (const FontTables& tables, juce::juce_wchar c)
{
    // The space has no outline but is still drawable, so it keeps its advance width.
    return c != ' ' && isDrawable (tables, c);
}

float advanceOf (juce::Typeface& source, const FontTables& tables, juce::juce_wchar c)
{
    return isDrawable (tables, c) ? source.getStringWidth (juce::String::charToString (c)) : 0.0f;
}

void addGlyphs (juce::CustomTypeface& target, juce::Typeface& source, const FontTables& tables)
{
    // Every character in the range gets a record. One that the font lacks is added with an empty
    // path and no width.
    for (auto c = firstCharacter; c <= lastCharacter; ++c)
    {
        juce::Path outline;

        if (hasOutline (tables, c))
            source.getOutlineForGlyph ((int) c, outline);

        target.addGlyph (c, withCubicSegments (outline), advanceOf (source, tables, c));
    }
}

void addKerning (juce::CustomTypeface& target, const FontTables& tables)
{
    // Kerning is stored as a fraction of the line height: -50 units at a height of 2000 become
    // -0.025. build() has already made sure that the divisor is above 0.
    const auto unitsPerHeight = (float) tables.lineHeightUnits();

    for (auto first = firstCharacter; first <= lastCharacter; ++first)
    {
        if (! isDrawable (tables, first))
            continue;

        for (auto second = firstCharacter; second <= lastCharacter; ++second)
        {
            if (! isDrawable (tables, second))
                continue;

            const auto amount = tables.pairKerning (tables.glyphForCharacter ((uint32_t) first),
                                                    tables.glyphForCharacter ((uint32_t) second));

            // A pair without an entry has no kerning, so zero amounts need none.
            if (amount != 0)
                target.addKerningPair (first, second, (float) amount / unitsPerHeight);
        }
    }
}
} // namespace

// The iterator gives only the points of the current element, so x0 and y0 carry the end of the
// previous one, which the conversion of a quadratic needs as its start.
juce::Path withCubicSegments (const juce::Path& source)
{
    juce::Path result;
    // The result fills by the non-zero rule whatever the source path uses.
    result.setUsingNonZeroWinding (true);
    juce::Path::Iterator it (source);
    double x0 = 0.0, y0 = 0.0;

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                result.startNewSubPath (it.x1, it.y1);
                x0 = it.x1;
                y0 = it.y1;
                break;

            case juce::Path::Iterator::lineTo:
                result.lineTo (it.x1, it.y1);
                x0 = it.x1;
                y0 = it.y1;
                break;

            case juce::Path::Iterator::quadraticTo:
            {
                // Control points two thirds of the way from each end point towards the quadratic's one.
                const double qx = it.x1, qy = it.y1, x3 = it.x2, y3 = it.y2;
                // For a start of (0, 0), a control point of (3, 3) and an end of (6, 0) the cubic
                // control points are (2, 2) and (4, 2).
                result.cubicTo ((float) (x0 + 2.0 * (qx - x0) / 3.0), (float) (y0 + 2.0 * (qy - y0) / 3.0),
                                (float) (x3 + 2.0 * (qx - x3) / 3.0), (float) (y3 + 2.0 * (qy - y3) / 3.0),
                                (float) x3, (float) y3);
                x0 = x3;
                y0 = y3;
                break;
            }

            case juce::Path::Iterator::cubicTo:
                result.cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
                x0 = it.x3;
                y0 = it.y3;
                break;

            case juce::Path::Iterator::closePath:
                result.closeSubPath();
                break;
        }
    }

    return result;
}

juce::MemoryBlock build (const juce::MemoryBlock& fontFile, const juce::String& name, float ascent)
{
    const FontTables tables (fontFile);

    // isValid() has to come first, because the line height means nothing without its table.
    if (! tables.isValid() || tables.lineHeightUnits() <= 0)
        return {};

    auto source = juce::Typeface::createSystemTypefaceFor (fontFile.getData(), fontFile.getSize());

    if (source == nullptr)
        return {};

    juce::CustomTypeface target;
    addGlyphs (target, *source, tables);
    addKerning (target, tables);
    // The two flags say neither bold nor italic, and the space is the default character.
    target.setCharacteristics (name, ascent, false, false, ' ');

    juce::MemoryOutputStream stream;
    target.writeToStream (stream);
    stream.flush();
    return stream.getMemoryBlock();
}
} // namespace TypefaceStreamBuilder
