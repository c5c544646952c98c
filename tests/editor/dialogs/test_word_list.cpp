// The two word lists of the random preset names and the names drawn from them.

#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetNameWords.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// An index past the end of a StringArray gives an empty string, so a list that is too short shows
// up as a mismatch in the comparison and not as a crash.
juce::StringArray slice (const juce::StringArray& words, int start, int count)
{
    juce::StringArray part;

    for (int i = start; i < start + count; ++i)
        part.add (words[i]);

    return part;
}

// Keeps list order and duplicates, and adds an entry once however often the character occurs in
// it, so "black-and-white" is found once for '-'.
juce::StringArray entriesContaining (const juce::StringArray& words, juce::juce_wchar character)
{
    juce::StringArray found;

    for (const auto& word : words)
        if (word.containsChar (character))
            found.add (word);

    return found;
}

// Takes its argument by value, so the caller's list keeps its order. The sort is case-sensitive;
// passing both sides of a comparison through it makes the comparison independent of list order.
juce::StringArray sorted (juce::StringArray words)
{
    words.sort (false);
    return words;
}

// A multiset keeps repeated words, so count() tells how often a word occurs in the list.
std::multiset<juce::String> counted (const juce::StringArray& words)
{
    return { words.begin(), words.end() };
}

TEST (PresetNameWords, EachListHoldsExactlyAThousandEntriesInTheirStatedOrder)
{
    // The sizes are asserted first because the slices below rely on them: 995 + 5 = 1000 reaches
    // exactly the last entry.
    ASSERT_EQ (presetNameAdjectives.size(), 1000);
    ASSERT_EQ (presetNameNouns.size(), 1000);

    EXPECT_EQ (slice (presetNameAdjectives, 0, 10),
               juce::StringArray ({ "electric", "peppery", "outstanding", "beautiful", "curly", "quixotic", "fixed",
                                    "arctic", "moral", "greedy" }));
    EXPECT_EQ (slice (presetNameAdjectives, 995, 5),
               juce::StringArray ({ "entire", "possible", "itchy", "jumbo", "messy" }));
    EXPECT_EQ (slice (presetNameNouns, 0, 10),
               juce::StringArray ({ "well", "time", "public", "flight", "narrative", "recording", "consequence",
                                    "polyp", "creator", "title" }));
    EXPECT_EQ (slice (presetNameNouns, 995, 5),
               juce::StringArray ({ "clavicle", "sediment", "cilantro", "rite", "spade" }));
}

TEST (PresetNameWords, AdjectivesRepeatExactlyFourWordsOnceEach)
{
    const auto counts = counted (presetNameAdjectives);
    juce::StringArray repeated;

    // The set reduces the multiset to distinct words, so a word that occurs twice is visited, and
    // added to the repeated list, once.
    for (const auto& word : std::set<juce::String> (counts.begin(), counts.end()))
    {
        EXPECT_LE (counts.count (word), 2u) << word;

        if (counts.count (word) > 1)
            repeated.add (word);
    }

    EXPECT_EQ (sorted (repeated), juce::StringArray ({ "adorable", "dismal", "dreary", "oblong" }));
    // 1000 entries with four words present twice leave 1000 - 4 = 996 distinct ones.
    EXPECT_EQ (std::set<juce::String> (counts.begin(), counts.end()).size(), 996u);

    const auto nouns = counted (presetNameNouns);
    EXPECT_EQ (std::set<juce::String> (nouns.begin(), nouns.end()).size(), 1000u);
}

TEST (PresetNameWords, OnlyTheListedEntriesCarryHyphensBlanksOrCapitals)
{
    EXPECT_EQ (sorted (entriesContaining (presetNameAdjectives, '-')),
               sorted ({ "second-hand", "old-fashioned", "extra-small", "ill-fated", "well-made", "far-off",
                         "good-natured", "well-worn", "long-term", "self-reliant", "clear-cut", "well-informed",
                         "far-flung", "well-documented", "extra-large", "well-lit", "sure-footed", "hard-to-find",
                         "happy-go-lucky", "well-groomed", "self-assured", "jam-packed", "black-and-white" }));
    EXPECT_EQ (sorted (entriesContaining (presetNameNouns, '-')),
               sorted ({ "tow-truck", "top-hat", "heart-throb", "tough-guy", "step-grandfather", "health-care",
                         "tank-top", "bird-watcher", "off-ramp", "arch-rival" }));
    // No adjective may hold a blank: the test of the drawn names splits each name at its first
    // blank, and "contact lens" has to stay whole behind it.
    EXPECT_EQ (entriesContaining (presetNameAdjectives, ' '), juce::StringArray());
    EXPECT_EQ (sorted (entriesContaining (presetNameNouns, ' ')), sorted ({ "contact lens", "creme brulee" }));

    juce::StringArray capitalised;

    for (const auto& word : presetNameAdjectives)
        if (word != word.toLowerCase())
            capitalised.add (word);

    EXPECT_EQ (sorted (capitalised), juce::StringArray ({ "French", "Spanish" }));

    for (const auto& word : presetNameNouns)
        EXPECT_EQ (word, word.toLowerCase());
}

// The allowed characters add S and F to the adjectives for "Spanish" and "French", and a blank to
// the nouns for the two-word entries. The limits are reached, for example, by "well-documented"
// with 15 characters and "step-grandfather" with 16.
TEST (PresetNameWords, EntriesAreWordsOfTheStatedLengths)
{
    struct Case
    {
        const juce::StringArray& words;
        int shortest, longest;
        const char* allowed;
    };

    const Case cases[] = {
        { presetNameAdjectives, 3, 15, "abcdefghijklmnopqrstuvwxyz-SF" },
        { presetNameNouns, 3, 16, "abcdefghijklmnopqrstuvwxyz- " },
    };

    for (const auto& c : cases)
    {
        // The start values lie outside the expected ranges, so the first word replaces both. An
        // empty list would leave 1000 and 0 and fail the comparisons below.
        int shortest = 1000, longest = 0;

        for (const auto& word : c.words)
        {
            shortest = juce::jmin (shortest, word.length());
            longest = juce::jmax (longest, word.length());
            EXPECT_TRUE (word.containsOnly (c.allowed)) << word;
            EXPECT_FALSE (word.startsWithChar ('-') || word.endsWithChar ('-') || word.contains ("--")) << word;
        }

        EXPECT_EQ (shortest, c.shortest);
        EXPECT_EQ (longest, c.longest);
    }
}

TEST (RandomPresetName, IsAnAdjectiveAndANounWithOnlyTheirFirstLettersRaised)
{
    // The rest of the word is left as it is and not lowered, so "tow-truck" becomes "Tow-truck"
    // and "French" stays unchanged.
    const auto raised = [] (const juce::String& word) { return word.substring (0, 1).toUpperCase() + word.substring (1); };

    std::set<juce::String> names;
    std::set<juce::String> adjectives, nouns;

    for (const auto& word : presetNameAdjectives)
        adjectives.insert (raised (word));

    for (const auto& word : presetNameNouns)
        nouns.insert (raised (word));

    for (int draw = 0; draw < 20000; ++draw)
    {
        const auto name = CiOSSavePanel::makeRandomPresetName();
        names.insert (name);

        // The adjective holds no blank, so the first blank splits the two words.
        const auto adjective = name.upToFirstOccurrenceOf (" ", false, false);
        const auto noun = name.fromFirstOccurrenceOf (" ", false, false);

        ASSERT_EQ (adjectives.count (adjective), 1u) << name;
        ASSERT_EQ (nouns.count (noun), 1u) << name;
        // "messy" and "spade" are the entries at index 999 of their lists, so these two checks pin
        // that names are drawn from the first 999 entries, index 0 to 998.
        ASSERT_NE (adjective, "Messy") << name;
        ASSERT_NE (noun, "Spade") << name;
    }

    // Fresh generators seeded from the clock still spread over the lists.
    EXPECT_GT (names.size(), 15000u);
}

// The trailing blank in the wanted adjectives ties the match to the whole first word, while nouns
// are matched at the end of the name. Their capital first letter keeps a match from beginning in
// the middle of a word.
TEST (RandomPresetName, RaisesOnlyTheFirstLetterOfWordsWithHyphensBlanksAndCapitals)
{
    // Drawn until each kind of entry has appeared; 999 values per list make this quick.
    const juce::StringArray wanted { "Creme brulee", "Contact lens", "Spanish ", "French ", "Tow-truck", "Black-and-white " };
    juce::StringArray seen;

    // The loop stops once each wanted part has been seen. The upper bound ends it when a part
    // cannot appear, and the comparison after the loop then shows which one is absent.
    for (int draw = 0; draw < 400000 && seen.size() < wanted.size(); ++draw)
    {
        const auto name = CiOSSavePanel::makeRandomPresetName();

        // A part is recorded once, so the size of the seen list counts distinct parts and can
        // serve as the loop's end condition.
        for (const auto& part : wanted)
            if ((name.endsWith (part) || name.startsWith (part)) && ! seen.contains (part))
                seen.add (part);
    }

    EXPECT_EQ (sorted (seen), sorted (wanted));
}
} // namespace
