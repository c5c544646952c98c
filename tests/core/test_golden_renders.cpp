// Renders a fixed table of patches through the processor and compares a hash of every output
// sample and every meter reading with tests/core/data/golden_renders.txt: any change to the sound,
// however small, fails here. With ZARVELIN_UPDATE_GOLDEN=1 the binary rewrites that table instead.
// A failure names the block, channel and sample (or meter) where the render first differs from a
// render that still matches its hash: the same patch in other blocks, or one kept in the folder
// that ZARVELIN_GOLDEN_RENDERS names by an earlier run.

#include "golden_render_support.h"
#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace processor_test;

namespace
{
struct Setting
{
    int index;
    float value;
    bool plain; // a value in the parameter's own unit (Hz, dB, choice number) rather than 0 ... 1
};

Setting normalised (int index, float value) { return { index, value, false }; }
Setting plain (int index, float value) { return { index, value, true }; }

// Settings applied before the first block that starts at or after `atFraction` of the signal.
struct Change
{
    // A share of the signal, not a sample number, so the shorter signal of single-sample blocks
    // meets the same changes: 0.5 is sample 2756 of 5512 and sample 11025 of 22050.
    double atFraction;
    std::vector<Setting> settings;
};

// One row of the table. The name is part of the key of its stored hashes, so a renamed patch loses
// them until the table is rewritten. The defaults let a row stop after its settings.
struct Patch
{
    std::string name;
    std::vector<Setting> settings;
    // Must stand in ascending order of atFraction: render() walks the list once with a single
    // index, so an early change placed behind a late one would wait for it.
    std::vector<Change> automation = {};
    int inputs = 2;
    int outputs = 2;
};

void PrintTo (const Patch& patch, std::ostream* out) { *out << "\"" << patch.name << "\""; }

constexpr int multiband = 0;
constexpr int series = 1;
constexpr int bypass = 12;

// An unknown name records a test failure and falls back to engine 0, so the table can still be
// built.
int engineNumber (const std::string& name)
{
    for (size_t e = 0; e < P::engineNames.size(); ++e)
        if (name == P::engineNames[e])
            return (int) e;
    ADD_FAILURE() << "no engine " << name;
    return 0;
}

// Callers rely on the positions: seriesTrio() overwrites the engines at 0, 1 and 2 (low, mid,
// high), and the hash test at the end of the file moves the low knob at 3.
std::vector<Setting> allBands (int engine)
{
    return { plain (P::lowEngine, (float) engine), plain (P::midEngine, (float) engine), plain (P::highEngine, (float) engine),
             normalised (P::lowKnob1, 0.7f), normalised (P::lowKnob2, 0.35f), normalised (P::lowKnob3, 0.55f),
             normalised (P::midKnob1, 0.25f), normalised (P::midKnob2, 0.8f), normalised (P::midKnob3, 0.45f),
             normalised (P::highKnob1, 0.6f), normalised (P::highKnob2, 0.15f), normalised (P::highKnob3, 0.9f) };
}

std::vector<Setting> seriesTrio (const char* low, const char* mid, const char* high)
{
    auto settings = allBands (0);
    settings[0].value = (float) engineNumber (low);
    settings[1].value = (float) engineNumber (mid);
    settings[2].value = (float) engineNumber (high);
    settings.push_back (plain (P::mode, series));
    return settings;
}

// Three engines with memory, FILTERPOD with resonance, the compressor and the feedback path.
std::vector<Setting> busy (int mode, const char* low, const char* mid, const char* high)
{
    auto settings = seriesTrio (low, mid, high);
    // seriesTrio() puts the mode last, so this replaces it instead of adding a second entry for
    // the same parameter. It has to come before the extras are appended, after which back() would
    // be another setting.
    settings.back() = plain (P::mode, (float) mode);
    for (const auto& extra : { plain (P::filterType, 11), plain (P::filterFrequency, 3000.0f), normalised (P::filterResonance, 0.4f),
                               normalised (P::kompressor, 1.0f), plain (P::feedbackAmount, -3.0f), plain (P::feedbackAttack, 30.0f),
                               plain (P::feedbackDecay, 20.0f), plain (P::mix, 80.0f) })
        settings.push_back (extra);
    return settings;
}

// Has to build the same table on each call, because the test instantiation, the rewrite in
// TearDown() and the check for leftover lines each call it anew. Twenty rows are written out; the
// loops add one per engine and three per filter type.
std::vector<Patch> patches()
{
    std::vector<Patch> table {
        { "default", {} },
        { "default mono in stereo out", {}, {}, 1, 2 },
        { "busy mono", busy (multiband, "NERD RAGE", "X NOISE", "RINGMOD"), {}, 1, 1 },
        { "busy multiband", busy (multiband, "WARP", "X NOISE", "RINGMOD") },
        { "busy series", busy (series, "NERD RAGE", "X NOISE", "RINGMOD") },
        { "series FUZZ WARP OCTAVER", seriesTrio ("FUZZ", "WARP", "OCTAVER") },
        { "series X NOISE DEGRADE TUBE CLIP", seriesTrio ("X NOISE", "DEGRADE", "TUBE CLIP") },
        { "series RINGMOD WAVY NERD RAGE", seriesTrio ("RINGMOD", "WAVY", "NERD RAGE") },
        { "series SATURATE CLIP RECTIFY", seriesTrio ("SATURATE", "CLIP", "RECTIFY") },
        { "series DISTORT X NOISE X NOISE", seriesTrio ("DISTORT", "X NOISE", "X NOISE") },
        { "feedback multiband", { plain (P::lowEngine, 1), plain (P::highEngine, 3), normalised (P::lowKnob1, 0.5f),
                                  plain (P::feedbackAmount, 0.0f), plain (P::feedbackAttack, 10.0f), plain (P::feedbackDecay, 60.0f) } },
        { "feedback series", { plain (P::mode, series), plain (P::midEngine, 2), normalised (P::midKnob1, 0.6f),
                               plain (P::feedbackAmount, 6.0f), plain (P::feedbackAttack, 80.0f), plain (P::feedbackDecay, 5.0f),
                               plain (P::filterType, 7), plain (P::filterFrequency, 1500.0f) } },
        { "kompressor half", { normalised (P::kompressor, 0.5f), plain (P::inputGain, 6.0f) } },
        { "kompressor full series", { plain (P::mode, series), plain (P::lowEngine, 4), normalised (P::lowKnob1, 0.8f),
                                      normalised (P::kompressor, 1.0f) } },
        { "crossovers wide", { plain (P::lowCrossover, 100.0f), plain (P::highCrossover, 10000.0f), plain (P::midEngine, 11),
                               normalised (P::midKnob1, 0.9f) } },
        { "crossovers narrow", { plain (P::lowCrossover, 1000.0f), plain (P::highCrossover, 1000.0f), plain (P::lowEngine, 5),
                                 plain (P::highEngine, 6), normalised (P::highKnob2, 0.7f) } },
        { "bands off and gains", { plain (P::lowActive, 0), plain (P::highGain, 9.0f), plain (P::midGain, -20.0f),
                                   plain (P::lowEngine, 2), normalised (P::lowKnob1, 1.0f) } },
        { "levels and mix", { plain (P::inputGain, -12.0f), plain (P::outputGain, 4.5f), plain (P::mix, 35.0f),
                              plain (P::midEngine, 12), normalised (P::midKnob1, 0.75f) } },
        { "automation from multiband",
          busy (multiband, "FUZZ", "OCTAVER", "CLIP"),
          { { 0.15, { plain (P::midEngine, 8), plain (P::filterType, 5), normalised (P::lowKnob1, 0.1f) } },
            { 0.3, { plain (P::mode, series), plain (P::highEngine, 13), plain (P::filterFrequency, 800.0f) } },
            { 0.5, { plain (P::filterType, 9), plain (P::lowCrossover, 300.0f), plain (P::highCrossover, 8000.0f),
                     normalised (P::kompressor, 0.0f) } },
            { 0.7, { plain (P::mode, multiband), plain (P::midActive, 0), plain (P::lowEngine, 0), plain (P::feedbackAmount, -100.0f) } } } },
        { "automation from series",
          seriesTrio ("TUBE CLIP", "WARP", "DEGRADE"),
          { { 0.2, { plain (P::filterType, 2), plain (P::filterFrequency, 400.0f), normalised (P::filterResonance, 0.7f) } },
            { 0.45, { plain (P::mode, multiband), plain (P::lowEngine, 9), plain (P::midEngine, 10) } },
            { 0.65, { plain (P::filterType, bypass), plain (P::mix, 50.0f), plain (P::outputGain, -6.0f) } } } },
    };

    // A new engine gets its patch from this loop, and so fails for lack of a stored hash until the
    // table is updated.
    for (size_t engine = 0; engine < P::engineNames.size(); ++engine)
        table.push_back ({ std::string ("engine ") + P::engineNames[engine], allBands ((int) engine) });

    struct FilterSetting { float frequency, resonance; };
    for (const FilterSetting setting : { FilterSetting { 500.0f, 0.3f }, { 3000.0f, 0.9f }, { 17000.0f, 0.5f } })
        for (size_t type = 0; type < P::filterTypeNames.size(); ++type)
        {
            char name[64];
            // The name must tell the settings apart, as it is the key of the stored hash; the
            // first one ends in "500 Hz resonance 0.3". snprintf cuts it after 63 characters, so a
            // very long type name could make two names equal.
            std::snprintf (name, sizeof name, "filter %s %d Hz resonance %.1f", P::filterTypeNames[type],
                           (int) setting.frequency, (double) setting.resonance);
            table.push_back ({ name,
                               { plain (P::filterType, (float) type), plain (P::filterFrequency, setting.frequency),
                                 normalised (P::filterResonance, setting.resonance), plain (P::lowEngine, 2),
                                 normalised (P::lowKnob1, 0.4f) } });
        }
    return table;
}

const std::vector<int> rates { 44100, 48000 };
// 37, 64 and 512 do not divide the 22050 samples at 44.1 kHz, so those renders also end in a
// shorter block: 37 leaves 35 samples, 64 and 512 leave 34.
const std::vector<int> blockSizes { 1, 37, 64, 512 };

// Single-sample blocks render a shorter signal with the same parts.
int signalLength (int rate, int blockSize)
{
    return blockSize == 1 ? rate / 8 : rate / 2;
}

void apply (ZarvelinOruAudioProcessor& processor, const std::vector<Setting>& settings)
{
    for (const auto& setting : settings)
        if (setting.plain)
            setPlain (processor, setting.index, setting.value);
        else
            processor.setParameter (setting.index, setting.value);
}

// The table stores the hash alone; the render behind it stays in memory so that locate() can name
// the spot where two renders part, which a hash cannot tell.
struct Rendered
{
    // Of every output sample of every channel, block by block, and of the meters after each block.
    std::uint64_t hash;
    golden::Render render;
};

// Uses a new processor each time, so nothing carries over from another render. Settings go in
// after prepare() and before the first block. Each block is hashed channel by channel, then its
// eight meters; this order ties the hash to the block size even where the samples agree, so each
// block size needs a stored hash of its own.
Rendered render (const Patch& patch, int rate, int blockSize)
{
    ZarvelinOruAudioProcessor processor;
    const bool prepared = prepare (processor, patch.inputs, patch.outputs, rate, blockSize);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function has to return one.
    EXPECT_TRUE (prepared);
    apply (processor, patch.settings);

    const int length = signalLength (rate, blockSize);
    // Processing is in place, so one buffer has to hold both inputs and outputs: 1 in and 2 out
    // need two channels.
    const int channels = std::max (patch.inputs, patch.outputs);
    auto signal = golden::testSignal (channels, length, rate);
    // Channels beyond the inputs serve for output alone, so they start silent instead of carrying
    // test signal the patch was not given.
    for (int c = patch.inputs; c < channels; ++c)
        signal.clear (c, 0, length);

    golden::Fnv1a hash;
    golden::Render kept { juce::AudioBuffer<float> (channels, length), {} };
    juce::MidiBuffer midi;
    size_t nextChange = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        // A loop, because several changes can fall due at the same block. At 44.1 kHz a change at
        // 0.15 is due from sample 3307.5: blocks of 64 apply it at 3328, blocks of 512 at 3584.
        // The output of an automated patch can therefore depend on the block size.
        while (nextChange < patch.automation.size() && start >= patch.automation[nextChange].atFraction * length)
            apply (processor, patch.automation[nextChange++].settings);

        const int size = std::min (blockSize, length - start);
        // Refers to the samples of `signal` without copying them, so processBlock() writes the
        // output over the input.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), channels, start, size);
        processor.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
        {
            kept.output.copyFrom (c, start, block, c, 0, size);
            for (int i = 0; i < size; ++i)
                hash.add (block.getSample (c, i));
        }
        const auto m = readMeters (processor);
        // Keyed by the number of samples rendered so far rather than by a block count, so an entry
        // means the same moment at any block size: blocks of 64 and of 512 both have one after 512
        // samples.
        auto& meters = kept.metersAfter[start + size];
        // This order is part of the hash; moving a meter would change the stored values.
        meters = { m.high, m.mid, m.low, m.inputLeft, m.inputRight, m.outputLeft, m.outputRight, m.gainReduction };
        for (float meter : meters)
            hash.add (meter);
    }
    return { hash.value(), std::move (kept) };
}

std::string tablePath() { return std::string (ZARVELIN_TEST_DATA_FOLDER) + "/golden_renders.txt"; }

// A folder of renders that matched their stored hash, for a later run to locate a difference in:
// ZARVELIN_GOLDEN_RENDERS names it.
juce::File keptRendersFolder()
{
    const char* folder = std::getenv ("ZARVELIN_GOLDEN_RENDERS");
    // An unset or empty variable gives a default File, which callers compare with juce::File() to
    // see that no renders are kept.
    return folder != nullptr && *folder != '\0' ? juce::File (folder) : juce::File();
}

// Replaces what is not a letter or digit: "feedback series" at 48000 in blocks of 37 becomes
// feedback_series_48000_37.render. Patch names have to stay distinct after this, or two renders
// would share a file.
juce::File keptRenderFile (const golden::RenderKey& key)
{
    std::string name;
    // isalnum() is undefined for negative values, which a plain char may hold; hence the cast.
    for (char c : key.patch)
        name += std::isalnum ((unsigned char) c) ? c : '_';
    return keptRendersFolder().getChildFile (name + "_" + std::to_string (key.rate) + "_" + std::to_string (key.blockSize) + ".render");
}

// Where a render that no longer matches its hash first differs: from a render of the same patch in
// other blocks that still matches its own (without automation the output does not depend on the
// block size), or from the kept render of an earlier run.
std::string locate (const Patch& patch, const golden::RenderKey& key, const std::map<int, Rendered>& renders,
                    const std::set<int>& matchingBlockSizes)
{
    // `renders` must already hold this block size and each matching one, since at() throws for a
    // missing key.
    const auto& failed = renders.at (key.blockSize).render;
    // An automated patch may rightly differ between block sizes, so its other renders say nothing
    // about where this one went wrong.
    if (patch.automation.empty())
        for (int blockSize : matchingBlockSizes)
        {
            const auto difference = golden::firstDifference (failed, renders.at (blockSize).render);
            if (! difference.empty())
                return "it first differs from the render in blocks of " + std::to_string (blockSize)
                       + " (which still matches its hash) in " + difference;
        }

    if (keptRendersFolder() == juce::File())
        return "to find where it first differs, run the last build that passed with ZARVELIN_GOLDEN_RENDERS=<folder>, "
               "then this one with the same folder";
    golden::Render kept;
    if (! golden::readRender (keptRenderFile (key), kept))
        return "no render of it is kept in " + keptRendersFolder().getFullPathName().toStdString();
    const auto difference = golden::firstDifference (failed, kept);
    // A render is kept only after its hash matched, so one that equals the kept render suggests
    // that the stored table has changed since that run.
    return difference.empty() ? "it renders as the kept render does" : "it first differs from the kept render in " + difference;
}

bool updating()
{
    const char* update = std::getenv ("ZARVELIN_UPDATE_GOLDEN");
    return update != nullptr && std::string (update) == "1";
}

// The stored hashes, read once; in update mode also the hashes this run computed, written back at
// the end of the run in the order of the patch table (renders this run skipped keep their stored hash).
class GoldenTable : public ::testing::Environment
{
public:
    static GoldenTable& instance()
    {
        // Not deleted here, because GoogleTest takes ownership of a registered environment and
        // deletes it itself.
        static GoldenTable* table = new GoldenTable;
        return *table;
    }

    const golden::HashTable& stored() const { return storedHashes; }
    int malformedLines() const { return malformed; }
    void record (const golden::RenderKey& key, std::uint64_t hash) { computed[key] = hash; }

    // GoogleTest calls this after the last test, when `computed` is complete. Only keys of the
    // current patch table enter `merged`, which drops the lines of removed patches, and a hash
    // from this run goes before a stored one. A run filtered to one patch thus replaces its eight
    // hashes and keeps the others.
    void TearDown() override
    {
        // An update run whose filter left out the renders must not touch the file.
        if (! updating() || computed.empty())
            return;
        std::vector<golden::RenderKey> order;
        golden::HashTable merged;
        for (const auto& patch : patches())
            for (int rate : rates)
                for (int blockSize : blockSizes)
                {
                    const golden::RenderKey key { patch.name, rate, blockSize };
                    order.push_back (key);
                    if (const auto found = computed.find (key); found != computed.end())
                        merged[key] = found->second;
                    else if (const auto old = storedHashes.find (key); old != storedHashes.end())
                        merged[key] = old->second;
                }
        EXPECT_TRUE (golden::writeTable (tablePath(), order, merged)) << "cannot write " << tablePath();
        std::printf ("Wrote %zu render hashes to %s\n", merged.size(), tablePath().c_str());
    }

private:
    GoldenTable() : storedHashes (golden::readTable (tablePath(), malformed)) {}

    // Must stay above storedHashes: members are initialised in declaration order, and readTable()
    // is handed this one while storedHashes is built. Declared below, it would be set to 0
    // afterwards and lose the count.
    int malformed = 0;
    golden::HashTable storedHashes;
    golden::HashTable computed;
};

// Registers the table during static initialisation, before the tests start, so that GoogleTest
// calls its TearDown(). The pointer itself is not used again.
[[maybe_unused]] ::testing::Environment* const table = ::testing::AddGlobalTestEnvironment (&GoldenTable::instance());

// GoogleTest accepts letters, digits and underscores in a test name and needs each name to be
// unique: "kompressor half" runs as kompressor_half.
std::string testName (const ::testing::TestParamInfo<Patch>& info)
{
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum ((unsigned char) c) ? c : '_';
    return name;
}

class GoldenRender : public ::testing::TestWithParam<Patch>
{
};

// For each rate a first loop renders the block sizes and sorts them into matching and mismatched;
// a second reports the mismatches. Reporting at once would be too early: when blocks of 1 fail,
// the larger sizes that could locate the difference have not been rendered yet.
TEST_P (GoldenRender, EveryRateAndBlockSizeMatchesTheStoredHash)
{
    const Patch& patch = GetParam();
    auto& table = GoldenTable::instance();
    for (int rate : rates)
    {
        std::map<int, Rendered> renders;
        std::set<int> matching;
        std::vector<std::pair<int, std::uint64_t>> mismatched;
        for (int blockSize : blockSizes)
        {
            const golden::RenderKey key { patch.name, rate, blockSize };
            // The reference stays valid while later sizes are added, as a std::map does not move
            // its elements.
            const auto& rendered = renders[blockSize] = render (patch, rate, blockSize);
            if (updating())
            {
                table.record (key, rendered.hash);
                continue;
            }
            const auto stored = table.stored().find (key);
            if (stored == table.stored().end())
            {
                ADD_FAILURE() << describe (key) << " has no stored hash (rendered " << golden::hexadecimal (rendered.hash)
                              << "); run with ZARVELIN_UPDATE_GOLDEN=1 to store it";
            }
            else if (stored->second != rendered.hash)
            {
                mismatched.emplace_back (blockSize, stored->second);
            }
            else
            {
                matching.insert (blockSize);
                // Keeping matching renders alone means that a failing run does not overwrite the
                // reference it has to be compared with.
                if (keptRendersFolder() != juce::File())
                {
                    EXPECT_TRUE (keptRendersFolder().createDirectory()
                                 && golden::writeRender (keptRenderFile (key), rendered.render))
                        << "cannot keep the render in " << keptRendersFolder().getFullPathName();
                }
            }
        }

        for (const auto& [blockSize, storedHash] : mismatched)
        {
            const golden::RenderKey key { patch.name, rate, blockSize };
            EXPECT_EQ (golden::hexadecimal (storedHash), golden::hexadecimal (renders[blockSize].hash))
                << describe (key) << " no longer renders as stored; " << locate (patch, key, renders, matching);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Patches, GoldenRender, ::testing::ValuesIn (patches()), testName);

// A renamed or removed patch must take its stored lines with it, or the table would vouch for
// renders nobody checks any more.
TEST (GoldenRenderTable, HoldsExactlyTheRendersOfThePatchTable)
{
    // The hashes in memory were read before the run and the file is rewritten in TearDown(), so a
    // check here would judge the old table.
    if (updating())
        GTEST_SKIP() << "the table is being rewritten";
    const auto& stored = GoldenTable::instance().stored();
    EXPECT_EQ (GoldenTable::instance().malformedLines(), 0) << "unreadable lines in " << tablePath();

    std::set<std::string> names;
    std::set<golden::RenderKey> expected;
    for (const auto& patch : patches())
    {
        // insert() reports false for a name already present. Two patches of one name would share
        // their keys, and so one stored hash per rate and block size.
        EXPECT_TRUE (names.insert (patch.name).second) << "two patches are called \"" << patch.name << "\"";
        for (int rate : rates)
            for (int blockSize : blockSizes)
                expected.insert ({ patch.name, rate, blockSize });
    }
    // Finds stored keys without a render; the size check below finds renders without a stored key.
    // Both are needed, as one leftover line and one missing line would leave the sizes equal.
    for (const auto& [key, hash] : stored)
        EXPECT_TRUE (expected.count (key)) << describe (key) << " is stored but no longer rendered";
    EXPECT_EQ (stored.size(), expected.size()) << "renders without a stored hash";
}

// A fresh processor renders a patch to the same hash every time, and a knob moved by a hair
// changes it.
TEST (GoldenRenderHash, RepeatsItselfAndSeesASmallChange)
{
    const Patch patch { "series", seriesTrio ("FUZZ", "WARP", "OCTAVER") };
    Patch moved = patch;
    // Entry 3 is the low band's first knob from allBands(), moved here from 0.7 to 0.71.
    moved.settings[3].value += 0.01f;
    const auto reference = render (patch, 44100, 64).hash;
    EXPECT_EQ (reference, render (patch, 44100, 64).hash);
    EXPECT_NE (reference, render (moved, 44100, 64).hash);
}
} // namespace
