/*
 * Reads the character map, the line height and the pair kerning straight from the bytes of a font
 * file. The constructor finds the tables once and keeps their positions, counted from the start of
 * the file; later queries only follow these. Offset 0 means that a table is missing. Numbers are
 * read through helpers that give 0 beyond the end of the data, so a truncated table yields zeros
 * or no match instead of a read outside the block.
 */
#include "FontTables.h"

#include <algorithm>
#include <set>

FontTables::FontTables (const juce::MemoryBlock& fontFile) : data (fontFile)
{
    // The file header takes 12 bytes. With less than that both offsets stay 0 and isValid()
    // returns false.
    if (data.getSize() < 12)
        return;

    hheaOffset = findTable ("hhea");
    findCharacterMap();
    collectKerningLookups();
}

// Font files store numbers with the high byte first: the bytes 0x01 0x2C give 300 on any machine.
uint16_t FontTables::u16 (size_t offset) const
{
    if (offset + 2 > data.getSize())
        return 0;

    auto* bytes = static_cast<const uint8_t*> (data.getData()) + offset;
    return (uint16_t) ((bytes[0] << 8) | bytes[1]);
}

uint32_t FontTables::u32 (size_t offset) const
{
    return ((uint32_t) u16 (offset) << 16) | u16 (offset + 2);
}

bool FontTables::hasTag (size_t offset, const char* tag) const
{
    return offset + 4 <= data.getSize()
        && std::memcmp (static_cast<const char*> (data.getData()) + offset, tag, 4) == 0;
}

// The table directory follows the 12-byte header in records of 16 bytes: tag, checksum, offset,
// length. The offset is thus 8 bytes into a record. 0 can mean "not found" because the header
// itself sits there.
uint32_t FontTables::findTable (const char* tag) const
{
    const auto numTables = u16 (4);

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto record = 12 + 16 * i;

        if (hasTag (record, tag))
            return u32 (record + 8);
    }

    return 0;
}

void FontTables::findCharacterMap()
{
    const auto cmap = findTable ("cmap");

    if (cmap == 0)
        return;

    const auto numSubtables = u16 (cmap + 2);

    for (size_t i = 0; i < numSubtables; ++i)
    {
        const auto record = cmap + 4 + 8 * i;
        const auto platform = u16 (record);
        const auto encoding = u16 (record + 2);
        const auto subtable = cmap + u32 (record + 4);

        // Takes the first format 4 subtable for Unicode: platform 3 with encoding 1, or platform
        // 0. Without one cmapOffset stays 0 and the font counts as invalid.
        if (u16 (subtable) == 4 && ((platform == 3 && encoding == 1) || platform == 0))
        {
            cmapOffset = subtable;
            return;
        }
    }
}

uint16_t FontTables::glyphForCharacter (uint32_t character) const
{
    if (cmapOffset == 0 || character > 0xffff)
        return 0;

    // Format 4 keeps four parallel arrays and stores the segment count doubled. The extra 2 bytes
    // skip a padding word after the end codes: with 3 segments the arrays begin at 14, 22, 28 and
    // 34.
    const auto segCount = (size_t) u16 (cmapOffset + 6) / 2;
    const auto endCodes = cmapOffset + 14;
    const auto startCodes = endCodes + 2 * segCount + 2;
    const auto idDeltas = startCodes + 2 * segCount;
    const auto idRangeOffsets = idDeltas + 2 * segCount;

    for (size_t i = 0; i < segCount; ++i)
    {
        // Segments are sorted by end code, so the first one that reaches the character is the only
        // one that can hold it. If it starts later, the character lies in a gap.
        if (character > u16 (endCodes + 2 * i))
            continue;

        const auto start = u16 (startCodes + 2 * i);

        if (character < start)
            return 0;

        const auto delta = u16 (idDeltas + 2 * i);
        const auto rangeOffset = u16 (idRangeOffsets + 2 * i);

        // The sum wraps at 65536, which is how negative deltas work: character 65 with delta 65475
        // gives glyph 4.
        if (rangeOffset == 0)
            return (uint16_t) (character + delta);

        // The range offset counts bytes from its own place in the array, not from the start of the
        // subtable. A stored 0 means no glyph and must not get the delta.
        const auto glyph = u16 (idRangeOffsets + 2 * i + rangeOffset + 2 * (character - start));
        return glyph == 0 ? 0 : (uint16_t) (glyph + delta);
    }

    return 0;
}

// The descender is normally negative, so subtracting it adds: 1900 and -500 give 2400. Only
// meaningful once isValid() is true, since offset 0 would read the file header.
int FontTables::lineHeightUnits() const
{
    return s16 (hheaOffset + 4) - s16 (hheaOffset + 6);
}

void FontTables::collectKerningLookups()
{
    const auto gpos = findTable ("GPOS");

    if (gpos == 0)
        return;

    const auto featureList = gpos + u16 (gpos + 6);
    const auto lookupList = gpos + u16 (gpos + 8);
    // Several 'kern' features, for different scripts, may name the same lookup. The set keeps it
    // once, so its value isn't added twice, and sorts the indices into the order in which lookups
    // apply.
    std::set<uint16_t> lookupIndices;

    for (size_t i = 0; i < u16 (featureList); ++i)
    {
        const auto record = featureList + 2 + 6 * i;

        if (! hasTag (record, "kern"))
            continue;

        const auto feature = featureList + u16 (record + 4);

        for (size_t j = 0; j < u16 (feature + 2); ++j)
            lookupIndices.insert (u16 (feature + 4 + 2 * j));
    }

    for (auto index : lookupIndices)
    {
        const auto lookup = lookupList + u16 (lookupList + 2 + 2 * (size_t) index);
        const auto type = u16 (lookup);
        // Opens the list that addPairSubtable appends to, so it must come before the inner loop.
        // Subtables stay grouped by lookup because pairKerning takes at most one value from each
        // group.
        kerningLookups.emplace_back();

        for (size_t j = 0; j < u16 (lookup + 4); ++j)
        {
            const auto subtable = lookup + u16 (lookup + 6 + 2 * j);

            // Type 2 is pair adjustment. Type 9 wraps another type behind a 32-bit offset, counted
            // from the wrapping subtable.
            if (type == 2)
                addPairSubtable (subtable);
            else if (type == 9 && u16 (subtable + 2) == 2)
                addPairSubtable (subtable + u32 (subtable + 4));
        }
    }
}

void FontTables::addPairSubtable (size_t subtable)
{
    const auto format = u16 (subtable);

    // Other formats are dropped here because pairValue reads whatever is not format 1 as format 2.
    if (format == 1 || format == 2)
        kerningLookups.back().push_back (subtable);
}

bool FontTables::coverageIndex (size_t coverage, uint16_t glyph, int& index) const
{
    const auto format = u16 (coverage);
    const auto count = u16 (coverage + 2);

    for (size_t i = 0; i < count; ++i)
    {
        if (format == 1 && u16 (coverage + 4 + 2 * i) == glyph)
        {
            index = (int) i;
            return true;
        }

        if (format == 2)
        {
            const auto range = coverage + 4 + 6 * i;

            if (glyph >= u16 (range) && glyph <= u16 (range + 2))
            {
                // Each range stores the index of its first glyph: a range 40 to 45 that starts at
                // index 10 puts glyph 42 at 12.
                index = u16 (range + 4) + glyph - u16 (range);
                return true;
            }
        }
    }

    return false;
}

uint16_t FontTables::glyphClass (size_t classDef, uint16_t glyph) const
{
    const auto format = u16 (classDef);

    if (format == 1)
    {
        const auto start = u16 (classDef + 2);
        const auto count = u16 (classDef + 4);
        return glyph >= start && glyph < start + count ? u16 (classDef + 6 + 2 * (size_t) (glyph - start)) : 0;
    }

    if (format == 2)
    {
        for (size_t i = 0; i < u16 (classDef + 2); ++i)
        {
            const auto range = classDef + 4 + 6 * i;

            if (glyph >= u16 (range) && glyph <= u16 (range + 2))
                return u16 (range + 4);
        }
    }

    // A glyph that is not listed belongs to class 0, which is a real class with its own kerning
    // values.
    return 0;
}

int FontTables::valueRecordSize (uint16_t valueFormat)
{
    int size = 0;

    // Each of the low eight bits stands for one 2-byte field that is present: format 0x5 takes 4
    // bytes.
    for (int bit = 0; bit < 8; ++bit)
        if ((valueFormat & (1 << bit)) != 0)
            size += 2;

    return size;
}

int FontTables::xAdvanceOf (size_t record, uint16_t valueFormat) const
{
    if ((valueFormat & 0x4) == 0)
        return 0;

    // Fields are stored in bit order, so only the two placement fields can precede the advance:
    // with format 0x5 it is 2 bytes in.
    const auto before = valueRecordSize (valueFormat & 0x3);
    return s16 (record + (size_t) before);
}

bool FontTables::pairValue (size_t subtable, uint16_t first, uint16_t second, int& amount) const
{
    int covered = 0;

    if (! coverageIndex (subtable + u16 (subtable + 2), first, covered))
        return false;

    const auto format1 = u16 (subtable + 4);
    const auto format2 = u16 (subtable + 6);
    const auto pairSize = (size_t) (valueRecordSize (format1) + valueRecordSize (format2));

    if (u16 (subtable) == 1)
    {
        const auto pairSet = subtable + u16 (subtable + 10 + 2 * (size_t) covered);

        for (size_t i = 0; i < u16 (pairSet); ++i)
        {
            const auto record = pairSet + 2 + i * (2 + pairSize);

            if (u16 (record) == second)
            {
                amount = xAdvanceOf (record + 2, format1);
                return true;
            }
        }

        // The first glyph is covered but this pair is not listed, so the next subtable of the
        // lookup still gets its turn.
        return false;
    }

    const auto class1 = glyphClass (subtable + u16 (subtable + 8), first);
    const auto class2 = glyphClass (subtable + u16 (subtable + 10), second);
    const auto class1Count = u16 (subtable + 12);
    const auto class2Count = u16 (subtable + 14);

    if (class1 >= class1Count || class2 >= class2Count)
        return false;

    // The records form a matrix with one row per first class. With 3 second classes, classes 1 and
    // 2 select record 1 * 3 + 2 = 5. The result is true even for an amount of 0, which ends the
    // search in this lookup.
    amount = xAdvanceOf (subtable + 16 + ((size_t) class1 * class2Count + class2) * pairSize, format1);
    return true;
}

int FontTables::pairKerning (uint16_t first, uint16_t second) const
{
    int total = 0;

    for (auto& subtables : kerningLookups)
    {
        for (auto subtable : subtables)
        {
            int amount = 0;

            if (pairValue (subtable, first, second, amount))
            {
                total += amount;
                // The first subtable that applies settles its lookup, while values from different
                // lookups add up.
                break;
            }
        }
    }

    return total;
}
