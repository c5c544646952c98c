/*
 * Walks a Markdown readme once, line by line, and sorts its table rows into the three containers
 * of PresetReadme. The latest "## " heading decides where a row goes, so each table has to stand
 * under a heading that sectionOf can tell apart. A file that cannot be read gives empty text and
 * so an empty result.
 */
#include "preset_readme.h"

namespace
{
juce::StringArray cellsOf (const juce::String& tableRow)
{
    juce::StringArray cells;
    // The outer pipes go first, as they would add empty cells: "| A | b | c |" becomes A, b, c.
    cells.addTokens (tableRow.trim().substring (1).upToLastOccurrenceOf ("|", false, false), "|", "");
    cells.trim();
    return cells;
}

enum class Section
{
    presets,
    levelExceptions,
    measuredPromises
};

Section sectionOf (const juce::String& heading)
{
    if (heading.containsIgnoreCase ("level exceptions"))
        return Section::levelExceptions;
    if (heading.containsIgnoreCase ("measured promises"))
        return Section::measuredPromises;
    return Section::presets;
}
} // namespace

PresetReadme readPresetReadme (const juce::File& readme)
{
    PresetReadme result;
    auto section = Section::presets;
    juce::StringArray lines;
    lines.addLines (readme.loadFileAsString());

    for (const auto& line : lines)
    {
        if (line.startsWith ("## "))
            section = sectionOf (line);

        if (! line.startsWith ("| ") || line.startsWith ("| preset"))
            continue;

        const auto cells = cellsOf (line);

        if (section == Section::levelExceptions)
            result.levelExceptions.insert (cells[0]);
        else if (section == Section::measuredPromises)
        {
            auto promises = juce::StringArray::fromTokens (cells[1], ";", "");
            promises.trim();
            promises.removeEmptyStrings();
            result.measuredPromises[cells[0]] = promises;
        }
        else if (cells.size() == 3)
            result.descriptions[cells[0]] = cells[2];
    }

    return result;
}
