#include "editor/browser/PresetNameWords.h"

#include "PresetWordData.h"

namespace
{
// One entry per line; an entry may hold a blank, so lines are not split further.
juce::StringArray readWordList (const char* data, int size)
{
    juce::StringArray words;
    words.addLines (juce::String::fromUTF8 (data, size));
    words.removeEmptyStrings (false);
    return words;
}
} // namespace

const juce::StringArray presetNameAdjectives = readWordList (PresetWordData::adjectives_txt,
                                                             PresetWordData::adjectives_txtSize);
const juce::StringArray presetNameNouns = readWordList (PresetWordData::nouns_txt, PresetWordData::nouns_txtSize);
