#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Read-only access to the parts of a TrueType/OpenType file the stream builder needs: the
// character map, the vertical metrics and the pair kerning of the 'kern' feature in GPOS.
class FontTables
{
public:
    explicit FontTables (const juce::MemoryBlock& fontFile);

    bool isValid() const noexcept { return cmapOffset != 0 && hheaOffset != 0; }

    // Glyph id of a character (0 when the font has none).
    uint16_t glyphForCharacter (uint32_t character) const;

    // hhea ascender - descender: the unit the framework scales outlines by.
    int lineHeightUnits() const;

    // The first glyph's extra advance before the second, in font units (0 when none).
    int pairKerning (uint16_t first, uint16_t second) const;

private:
    bool hasTag (size_t offset, const char* tag) const;
    uint32_t findTable (const char* tag) const;
    uint16_t u16 (size_t offset) const;
    int16_t s16 (size_t offset) const { return (int16_t) u16 (offset); }
    uint32_t u32 (size_t offset) const;

    void findCharacterMap();
    void collectKerningLookups();
    void addPairSubtable (size_t subtable);

    bool coverageIndex (size_t coverage, uint16_t glyph, int& index) const;
    uint16_t glyphClass (size_t classDef, uint16_t glyph) const;
    static int valueRecordSize (uint16_t valueFormat);
    int xAdvanceOf (size_t record, uint16_t valueFormat) const;

    // Returns true when the subtable applies to the pair; then amount holds its value.
    bool pairValue (size_t subtable, uint16_t first, uint16_t second, int& amount) const;

    juce::MemoryBlock data;
    uint32_t cmapOffset = 0, hheaOffset = 0;
    std::vector<std::vector<size_t>> kerningLookups; // per lookup, its PairPos subtables
};
