// The two embedded typeface streams, parsed from their stored bytes, and the generator that builds
// them from the source fonts.

#include "editor/look/EmbeddedTypefaces.h"

#include "tools/typeface_stream/TypefaceStreamBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// One glyph as read back. The commands hold one letter per path command without the coordinates,
// which survive only as the bounds.
struct GlyphRecord
{
    int character = 0;
    float advance = 0.0f;
    std::string commands;
    juce::Rectangle<float> bounds;
};

struct KerningRecord
{
    int first = 0, second = 0;
    float amount = 0.0f;
};

// The flags start at -1, a value that neither 0 nor 1 can be confused with, and outlinesWellFormed
// starts true and is only ever cleared.
struct ParsedStream
{
    std::string name;
    int isBold = -1, isItalic = -1;
    float ascent = 0.0f;
    int defaultCharacter = 0;
    std::vector<GlyphRecord> glyphs;
    std::vector<KerningRecord> kerning;
    bool outlinesWellFormed = true;
    bool endsAfterKerning = false;
};

// The decompressor owns and deletes the inner stream. That stream reads the stored block without
// copying it, so the block must stay alive until the read is done.
juce::MemoryBlock inflate (const juce::MemoryBlock& stored)
{
    juce::GZIPDecompressorInputStream in (new juce::MemoryInputStream (stored, false), true,
                                          juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock result;
    in.readIntoMemoryBlock (result);
    return result;
}

// Two running sums modulo 65521: a adds the bytes starting from 1, and b adds each value of a. A
// single byte 1 gives a = 2 and b = 2, so 0x00020002; empty data gives 1.
juce::uint32 adler32 (const juce::MemoryBlock& data)
{
    juce::uint32 a = 1, b = 0;

    for (size_t i = 0; i < data.getSize(); ++i)
    {
        // The cast keeps bytes of 128 and above from being added as negative numbers.
        a = (a + (juce::uint8) data[i]) % 65521u;
        b = (b + a) % 65521u;
    }

    return (b << 16) | a;
}

// A zlib stream ends with its checksum, most significant byte first. The block must hold at least
// four bytes, which the caller asserts beforehand.
juce::uint32 storedAdler32 (const juce::MemoryBlock& stored)
{
    const auto* end = static_cast<const juce::uint8*> (stored.getData()) + stored.getSize();
    return ((juce::uint32) end[-4] << 24) | ((juce::uint32) end[-3] << 16) | ((juce::uint32) end[-2] << 8) | end[-1];
}

// Reads one path stream, recording its commands and the bounds of its points.
GlyphRecord readOutline (juce::InputStream& in, bool& wellFormed)
{
    // The edges are meaningful only once a point has been added. The first point sets all four, so
    // the origin is not drawn into the bounds, and a glyph without points keeps an empty
    // rectangle.
    GlyphRecord glyph;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool anyPoint = false;

    const auto addPoint = [&] (float x, float y)
    {
        left = anyPoint ? juce::jmin (left, x) : x;
        right = anyPoint ? juce::jmax (right, x) : x;
        top = anyPoint ? juce::jmin (top, y) : y;
        bottom = anyPoint ? juce::jmax (bottom, y) : y;
        anyPoint = true;
    };

    for (;;)
    {
        // Data that ends before the closing command clears the flag and leaves the loop, which
        // would otherwise go on reading zeros for ever. The flag is shared by all glyphs, so one
        // failure persists.
        if (in.isExhausted())
        {
            wellFormed = false;
            break;
        }

        const auto command = (char) in.readByte();
        glyph.commands += command;

        // The number of floats that follow each letter; letters not listed take none. Counting
        // wrongly here would make coordinates be read as commands.
        const int operands = command == 'm' || command == 'l' ? 2
                           : command == 'q'                   ? 4
                           : command == 'b'                   ? 6
                                                              : 0;

        for (int i = 0; i < operands; i += 2)
        {
            // x is read in its own statement because the order in which function arguments are
            // evaluated is unspecified, and two reads in one call could swap x and y. Control
            // points are added too, so the bounds may be larger than the curve.
            const auto x = in.readFloat();
            addPoint (x, in.readFloat());
        }

        if (command == 'e')
            break;
    }

    glyph.bounds = { left, top, right - left, bottom - top };
    return glyph;
}

// The reads follow the order of the serialised fields exactly; the format has no markers to find
// the place again after a slip.
ParsedStream parse (const juce::MemoryBlock& decompressed)
{
    juce::MemoryInputStream in (decompressed, false);
    ParsedStream parsed;

    parsed.name = in.readString().toStdString();
    parsed.isBold = in.readByte();
    parsed.isItalic = in.readByte();
    parsed.ascent = in.readFloat();
    // readShort is signed, so the cast keeps character codes above 32767 positive.
    parsed.defaultCharacter = (juce::uint16) in.readShort();

    const auto glyphCount = in.readInt();

    // The second condition stops the loop when a wrong count promises more glyphs than the data
    // holds.
    for (int i = 0; i < glyphCount && ! in.isExhausted(); ++i)
    {
        const auto character = (juce::uint16) in.readShort();
        const auto advance = in.readFloat();
        // Character and advance precede the outline in the stream but are filled in afterwards,
        // since readOutline returns a new record.
        auto glyph = readOutline (in, parsed.outlinesWellFormed);
        glyph.character = character;
        glyph.advance = advance;
        parsed.glyphs.push_back (glyph);
    }

    const auto kerningCount = in.readInt();

    for (int i = 0; i < kerningCount && ! in.isExhausted(); ++i)
    {
        KerningRecord pair;
        pair.first = (juce::uint16) in.readShort();
        pair.second = (juce::uint16) in.readShort();
        pair.amount = in.readFloat();
        parsed.kerning.push_back (pair);
    }

    // Both the number of pairs and the end of the data must agree, so neither a short nor an
    // overlong stream passes.
    parsed.endsAfterKerning = (int) parsed.kerning.size() == kerningCount && in.getNumBytesRemaining() == 0;
    return parsed;
}

// Covers 0 to 31 and 127 to 159; the space at 32 and the code 160 do not count as control
// characters.
bool isControlCharacter (int c)
{
    return c < 32 || (c >= 127 && c < 160);
}

// The accessors are stored as function pointers, so each test calls them itself and obtains its
// own block or typeface.
struct StreamCase
{
    const char* name;
    juce::MemoryBlock (*stored)();
    juce::Typeface::Ptr (*load)();
    float ascent;
    const char* sourceFont;
};

const StreamCase streamCases[] = {
    { "DINCond-Medium", EmbeddedTypefaces::mediumStream, EmbeddedTypefaces::loadMedium, 0.8259356f, "BarlowCondensed-Medium.ttf" },
    { "DINCond-Black", EmbeddedTypefaces::blackStream, EmbeddedTypefaces::loadBlack, 0.8260504f, "BarlowCondensed-Black.ttf" },
};

class TypefaceStreams : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P (TypefaceStreams, AreOneZlibStreamWithAValidChecksum)
{
    const auto stored = GetParam().stored();
    // Two header bytes and four checksum bytes make six, so a longer block is needed for the
    // indexing here and in storedAdler32.
    ASSERT_GT (stored.getSize(), 6u);
    EXPECT_EQ ((juce::uint8) stored[0], 0x78);
    EXPECT_EQ ((juce::uint8) stored[1], 0x9c);

    const auto decompressed = inflate (stored);
    // A stream that failed to inflate would come out empty and stop the test here, before its
    // first byte is read.
    ASSERT_GT (decompressed.getSize(), stored.getSize());
    EXPECT_EQ (adler32 (decompressed), storedAdler32 (stored));

    // Compressed once: the inflated bytes are the serialisation itself, starting with the name.
    EXPECT_NE ((juce::uint8) decompressed[0], 0x78);
    // The name ends with a zero byte, where building the string from a char pointer stops.
    EXPECT_EQ (std::string (static_cast<const char*> (decompressed.getData())), GetParam().name);
}

TEST_P (TypefaceStreams, HeaderFieldsAreTheTypefacesOwn)
{
    const auto parsed = parse (inflate (GetParam().stored()));

    EXPECT_EQ (parsed.name, GetParam().name);
    EXPECT_EQ (parsed.isBold, 0);
    EXPECT_EQ (parsed.isItalic, 0);
    EXPECT_EQ (parsed.ascent, GetParam().ascent);
    EXPECT_EQ (parsed.defaultCharacter, 32);
}

TEST_P (TypefaceStreams, HoldOneGlyphPerCharacterFromOneTo255InOrder)
{
    const auto parsed = parse (inflate (GetParam().stored()));
    ASSERT_TRUE (parsed.outlinesWellFormed);
    ASSERT_EQ (parsed.glyphs.size(), 255u);

    // Glyph i holds character i + 1, with none for 0. Later tests rely on this when they index by
    // character code minus one.
    for (size_t i = 0; i < parsed.glyphs.size(); ++i)
        EXPECT_EQ (parsed.glyphs[i].character, (int) i + 1);

    EXPECT_TRUE (parsed.endsAfterKerning);
}

TEST_P (TypefaceStreams, OutlinesUseOnlyLinesAndCubicCurves)
{
    const auto parsed = parse (inflate (GetParam().stored()));
    ASSERT_EQ (parsed.glyphs.size(), 255u);

    for (const auto& glyph : parsed.glyphs)
    {
        SCOPED_TRACE (glyph.character);
        // Two commands are the least a glyph can have; with fewer, the size - 2 below would wrap
        // round.
        ASSERT_GE (glyph.commands.size(), 2u);
        EXPECT_EQ (glyph.commands.front(), 'n');
        EXPECT_EQ (glyph.commands.back(), 'e');
        // Cutting off the first and last letter leaves the drawing commands, and a quadratic's 'q'
        // among them would be found. For "ne" the body is empty and passes.
        const auto body = glyph.commands.substr (1, glyph.commands.size() - 2);
        EXPECT_EQ (body.find_first_not_of ("mlbc"), std::string::npos) << body;

        if (isControlCharacter (glyph.character) || glyph.character == ' ')
        {
            EXPECT_EQ (glyph.commands, "ne");
        }
    }
}

TEST_P (TypefaceStreams, GlyphsSitOnTheBaselineInFontHeightUnits)
{
    const auto parsed = parse (inflate (GetParam().stored()));
    ASSERT_EQ (parsed.glyphs.size(), 255u);

    // y grows downwards with the baseline at 0, so the top of a capital is negative and a
    // descender's bottom is positive. Values are fractions of the font height.
    const auto& capital = parsed.glyphs['H' - 1];
    EXPECT_NEAR (capital.bounds.getY(), -0.62f, 0.04f);
    EXPECT_NEAR (capital.bounds.getBottom(), 0.0f, 0.005f);

    const auto& descender = parsed.glyphs['p' - 1];
    EXPECT_NEAR (descender.bounds.getBottom(), 0.17f, 0.05f);

    for (int c : { (int) 'A', (int) 'a', (int) '0', 0xe9 })
    {
        const auto& glyph = parsed.glyphs[(size_t) c - 1];
        EXPECT_GT (glyph.commands.size(), 2u) << c;
        EXPECT_GT (glyph.advance, 0.2f) << c;
        EXPECT_LT (glyph.advance, 0.8f) << c;
    }

    EXPECT_GT (parsed.glyphs[' ' - 1].advance, 0.1f);
}

TEST_P (TypefaceStreams, CarryTheFontsKerningBetweenPrintableCharacters)
{
    const auto parsed = parse (inflate (GetParam().stored()));
    ASSERT_GT (parsed.kerning.size(), 0u);

    for (const auto& pair : parsed.kerning)
    {
        EXPECT_TRUE (pair.first <= 255 && ! isControlCharacter (pair.first)) << pair.first;
        EXPECT_TRUE (pair.second <= 255 && ! isControlCharacter (pair.second)) << pair.second;
        EXPECT_NE (pair.amount, 0.0f);
        EXPECT_LT (std::abs (pair.amount), 0.3f);
    }

    // Both orders of the classic pairs close up.
    auto typeface = GetParam().load();
    for (auto* pair : { "AV", "VA", "To", "LT", "Yo" })
    {
        const juce::String text (pair);
        // The width of each letter alone contains no kerning, so the pair has to be narrower than
        // the sum by more than 0.01 of the font height.
        const auto apart = typeface->getStringWidth (text.substring (0, 1)) + typeface->getStringWidth (text.substring (1));
        EXPECT_LT (typeface->getStringWidth (text), apart - 0.01f) << pair;
    }
}

TEST_P (TypefaceStreams, LoadAsANewTypefaceEachTime)
{
    const auto first = GetParam().load();
    // The first typeface is still held here, so a second one cannot happen to reuse its address.
    const auto second = GetParam().load();

    ASSERT_NE (first, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getName(), GetParam().name);
    EXPECT_EQ (first->getAscent(), GetParam().ascent);
    EXPECT_EQ (first->getStyle(), "Regular");

    juce::Path outline;
    EXPECT_TRUE (first->getOutlineForGlyph ('Z', outline));
    EXPECT_FALSE (outline.isEmpty());
}

TEST_P (TypefaceStreams, AreWhatTheGeneratorBuildsFromTheSourceFontEveryTime)
{
    const auto font = juce::File (ZARVELIN_TYPEFACE_SOURCE_FOLDER).getChildFile (GetParam().sourceFont);
    juce::MemoryBlock fontData;
    ASSERT_TRUE (font.loadFileAsData (fontData)) << font.getFullPathName();

    // Two builds from the same data must agree byte for byte, and must also equal the stored
    // stream. A change to the generator, its compression or the source font therefore requires the
    // embedded data to be regenerated.
    const auto first = TypefaceStreamBuilder::build (fontData, GetParam().name, GetParam().ascent);
    const auto second = TypefaceStreamBuilder::build (fontData, GetParam().name, GetParam().ascent);

    ASSERT_FALSE (first.isEmpty());
    EXPECT_EQ (first, second);
    EXPECT_EQ (first, GetParam().stored());
}

// Test names may not contain a hyphen, so "DINCond-Medium" becomes "DINCondMedium".
INSTANTIATE_TEST_SUITE_P (Embedded, TypefaceStreams, ::testing::ValuesIn (streamCases),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters ("-").toStdString(); });

// Failure is reported as an empty block, for text that is no font as well as for no data at all.
TEST (TypefaceStreamBuilder, RejectsAFileThatIsNoFont)
{
    const juce::String text ("not a font at all, just some text that is long enough to have a table directory");
    const juce::MemoryBlock notAFont (text.toRawUTF8(), text.getNumBytesAsUTF8());

    EXPECT_TRUE (TypefaceStreamBuilder::build (notAFont, "X", 0.8f).isEmpty());
    EXPECT_TRUE (TypefaceStreamBuilder::build ({}, "X", 0.8f).isEmpty());
}

// A quadratic from p0 through control q to p3 is the cubic with controls p0 + 2/3 (q - p0) and
// p3 + 2/3 (q - p3).
TEST (TypefaceStreamBuilder, ReplacesEachQuadraticByTheEqualCubic)
{
    struct Segment
    {
        juce::Point<float> start, control, end, cubic1, cubic2;
    };

    // In the first row 2/3 of (3, 3) gives the control (2, 2), and (6, 0) + 2/3 x (-3, 3) gives
    // (4, 2). The comparison is made on bytes, so the converted floats must match exactly.
    const Segment segments[] = {
        { { 0.0f, 0.0f }, { 3.0f, 3.0f }, { 6.0f, 0.0f }, { 2.0f, 2.0f }, { 4.0f, 2.0f } },
        { { 0.75f, -0.25f }, { 0.75f, 0.5f }, { 0.0f, 0.5f }, { 0.75f, 0.25f }, { 0.5f, 0.5f } },
        { { -3.0f, 6.0f }, { 0.0f, 0.0f }, { 3.0f, 6.0f }, { -1.0f, 2.0f }, { 1.0f, 2.0f } },
    };

    for (const auto& s : segments)
    {
        juce::Path quadratic;
        quadratic.startNewSubPath (s.start);
        // A straight segment before the curve, here of zero length, checks that lines are passed
        // on unchanged and not dropped.
        quadratic.lineTo (s.start);
        quadratic.quadraticTo (s.control, s.end);
        quadratic.closeSubPath();

        juce::MemoryOutputStream written;
        TypefaceStreamBuilder::withCubicSegments (quadratic).writePathToStream (written);

        juce::MemoryOutputStream expected;
        // The expected bytes are written by hand in the path stream's format, so the conversion is
        // compared with literal commands and not with another Path.
        expected.writeByte ('n');
        expected.writeByte ('m');
        expected.writeFloat (s.start.x);
        expected.writeFloat (s.start.y);
        expected.writeByte ('l');
        expected.writeFloat (s.start.x);
        expected.writeFloat (s.start.y);
        expected.writeByte ('b');
        for (auto p : { s.cubic1, s.cubic2, s.end })
        {
            expected.writeFloat (p.x);
            expected.writeFloat (p.y);
        }
        expected.writeByte ('c');
        expected.writeByte ('e');

        EXPECT_EQ (written.getMemoryBlock(), expected.getMemoryBlock()) << s.control.toString();
    }
}
} // namespace
