// The factory library as a producer meets it: every preset, installed as the plug-in installs it,
// played on drums, bass, a plucked line, vowels and their mix, and on two sines. Levels stay near
// the clean init's, nothing clips or leaves an offset or a tail it does not promise, every preset
// sounds apart from the init and from every other, and every engine and filter type is shown.
// What a preset promises is read from its line in resources/presets/README.md.

#include "core/ZarvelinOruAudioProcessor.h"
#include "preset_readme.h"
#include "preset_test_support.h"
#include "tools/preset_analysis/PresetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace preset_analysis;
using preset_test::ScopedConfigHome;
using preset_test::TemporaryFolder;

namespace
{
// Both limits are inclusive and bound the absolute difference: 3.0 LU louder or quieter passes,
// 3.1 fails unless the README lists the title as a level exception, which moves the limit to 6.0.
constexpr double loudnessToleranceLu = 3.0;
constexpr double exceptionToleranceLu = 6.0;
constexpr double largestDcDbfs = -60.0;
constexpr double longestRingOutSeconds = 2.0;
// These are inclusive lower bounds. Two presets must differ more from each other than either must
// from the init, so a pair at 1.2 dB fails even if both pass against the init.
constexpr double smallestDistanceFromInitDb = 1.0;
constexpr double smallestDistanceBetweenPresetsDb = 1.5;

// A plain, case-sensitive substring match: "clipping" and "clipped" count as the promise, "Clip"
// does not. Rewording a README line can therefore switch the clipping or tail check on or off for
// that preset.
bool promisesClipping (const juce::String& description) { return description.contains ("clip"); }
bool promisesTail (const juce::String& description) { return description.contains ("tail"); }

// The factory library installed into a temporary configuration folder, and measured the first
// time a test of this file asks for the measures.
class FactoryPresetSound : public ::testing::Test
{
protected:
    // Order matters: the folder must exist before the configuration home is redirected to it, and
    // the redirection must stand before the processor is built, because building it installs the
    // presets. Redirection and processor end with this method; only the path and the files stay
    // for the tests.
    static void SetUpTestSuite()
    {
        temporary = std::make_unique<TemporaryFolder>();
        const ScopedConfigHome configHome (temporary->folder);
        const ZarvelinOruAudioProcessor installer;
        presetFolder = installer.presetFolder;
        promises = readPresetReadme (juce::File (ZARVELIN_PRESET_README));
    }

    // Emptying the cache makes presets() measure again if the suite is set up a second time in the
    // same process, instead of handing out results for a folder that is gone.
    static void TearDownTestSuite()
    {
        measured.clear();
        temporary.reset();
    }

    // An empty vector stands for "not measured yet", so the first caller pays for the whole
    // measurement and tests that only need paths or descriptions skip it. The returned reference
    // holds until the suite is torn down.
    static const std::vector<MeasuredPreset>& presets()
    {
        if (measured.empty())
            measured = measurePresetFolder (presetFolder, MeasurementSettings());

        return measured;
    }

    // The library must contain the reference preset: its index goes into the subscript without a
    // check.
    static const MeasuredPreset& reference() { return presets()[(size_t) indexOfReference (presets())]; }

    // "Factory/02 - Bus Glue.vnpreset" is looked up as "02 - Bus Glue". The folder is dropped, so
    // titles have to be unique across folders. A preset without a line gives an empty string,
    // which promises nothing and so keeps it under the strict checks.
    static juce::String descriptionOf (const juce::String& path)
    {
        const auto title = path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".vnpreset", false, false);
        const auto found = promises.descriptions.find (title);
        return found == promises.descriptions.end() ? juce::String() : found->second;
    }

    static juce::StringArray presetPaths()
    {
        juce::StringArray paths;
        for (const auto& file : presetFolder.findChildFiles (juce::File::findFiles, true, "*.vnpreset"))
            paths.add (file.getRelativePathFrom (presetFolder));
        return paths;
    }

    static inline std::unique_ptr<TemporaryFolder> temporary;
    static inline juce::File presetFolder;
    static inline std::vector<MeasuredPreset> measured;
    static inline PresetReadme promises;
};
} // namespace

TEST_F (FactoryPresetSound, EveryPresetIsDescribed)
{
    const auto paths = presetPaths();
    // 13 and 18 designer presets, 21 in Factory and one in User make 53; adding or removing a
    // preset changes this number.
    ASSERT_EQ (paths.size(), 53);
    EXPECT_TRUE (paths.contains (referencePresetPath));

    for (const auto& path : paths)
        EXPECT_TRUE (descriptionOf (path).isNotEmpty()) << path << " has no line in the README";

    // The reverse direction: a title left in the exception list after its preset was renamed or
    // removed fails here.
    for (const auto& title : promises.levelExceptions)
        EXPECT_EQ (promises.descriptions.count (title), 1u) << title << " is a level exception but no preset";
}

TEST_F (FactoryPresetSound, LoudnessStaysNearTheCleanInitOnEveryMaterial)
{
    for (const auto& preset : presets())
    {
        const bool exception = promises.levelExceptions.count (titleOf (preset)) > 0;
        const auto limit = exception ? exceptionToleranceLu : loudnessToleranceLu;
        const auto differences = loudnessAgainst (preset.measurement, reference().measurement);

        // One index serves both lists, so loudnessAgainst has to return its differences in the
        // order of the preset's materials.
        for (size_t m = 0; m < differences.size(); ++m)
        {
            // The sines are exempt from the loudness limit only; the clipping, offset and tail
            // tests below still run on them.
            if (isSine (preset.measurement.materials[m].material))
                continue;

            EXPECT_LE (std::abs (differences[m]), limit)
                << preset.path << " on " << materialName (preset.measurement.materials[m].material) << ": "
                << differences[m] << " LU";
        }
    }
}

TEST_F (FactoryPresetSound, OnlyPresetsThatSayTheyClipReachFullScale)
{
    for (const auto& preset : presets())
    {
        if (promisesClipping (descriptionOf (preset.path)))
            continue;

        // A single clamp hit on any material fails the preset. The true peak is printed to help
        // with the diagnosis and is not checked itself.
        for (const auto& measures : preset.measurement.materials)
            EXPECT_EQ (measures.clampHits, 0u) << preset.path << " on " << materialName (measures.material)
                                               << " (true peak " << measures.truePeakDbtp << " dBTP)";
    }
}

TEST_F (FactoryPresetSound, SilenceAfterTheMaterialHasNoOffset)
{
    // No description exempts a preset here: one that promises a tail or clipping must still settle
    // below the limit.
    for (const auto& preset : presets())
        for (const auto& measures : preset.measurement.materials)
            EXPECT_LT (measures.tail.dcDbfs, largestDcDbfs) << preset.path << " after " << materialName (measures.material);
}

TEST_F (FactoryPresetSound, TailsEndWithinTwoSecondsUnlessTheDescriptionPromisesOne)
{
    for (const auto& preset : presets())
    {
        if (promisesTail (descriptionOf (preset.path)))
            continue;

        for (const auto& measures : preset.measurement.materials)
            EXPECT_LT (measures.tail.ringOutSeconds, longestRingOutSeconds)
                << preset.path << " after " << materialName (measures.material);
    }
}

TEST_F (FactoryPresetSound, EveryPresetSoundsApartFromTheInitAndFromEveryOther)
{
    const auto& all = presets();

    for (size_t i = 0; i < all.size(); ++i)
    {
        if (all[i].path == referencePresetPath)
            continue;

        const auto& fingerprint = all[i].measurement.fingerprint;
        EXPECT_GE (fingerprintDistance (fingerprint, reference().measurement.fingerprint), smallestDistanceFromInitDb)
            << all[i].path;

        // Starting at i + 1 compares each pair once. The init is left out on both sides because it
        // has its own, lower limit above: 53 presets give 52 comparisons with the init and 52 * 51
        // / 2 = 1326 pairs.
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            if (all[j].path != referencePresetPath)
            {
                EXPECT_GE (fingerprintDistance (fingerprint, all[j].measurement.fingerprint), smallestDistanceBetweenPresetsDb)
                    << all[i].path << " and " << all[j].path;
            }
        }
    }
}

TEST_F (FactoryPresetSound, EveryEngineAndFilterTypeIsUsed)
{
    using P = ParameterManager;
    std::set<int> engines, filters;
    // The two arrays run in parallel: the same position names a band's engine and the switch that
    // turns the band on. An engine chosen in a band that is off does not count as used.
    const int bandEngine[] { P::lowEngine, P::midEngine, P::highEngine };
    const int bandActive[] { P::lowActive, P::midActive, P::highActive };

    for (const auto& path : presetPaths())
    {
        // A new processor for each preset keeps values of the previous one from being counted
        // again.
        ZarvelinOruAudioProcessor processor;
        processor.openPresetFile (presetFolder.getChildFile (path));
        const auto& values = *processor.parameterManager;

        for (int band = 0; band < 3; ++band)
            if (values.getPlainValue (bandActive[band]) > 0.5f)
                engines.insert ((int) values.getPlainValue (bandEngine[band]));

        filters.insert ((int) values.getPlainValue (P::filterType));
    }

    // A set holds each number at most once, so a count of 1 means "at least one preset uses it".
    // The bound is a literal, so an engine numbered 14 would go unchecked until it is raised.
    for (int engine = 0; engine < 14; ++engine)
        EXPECT_EQ (engines.count (engine), 1u) << "engine " << engine;

    for (int filter = 0; filter < ZarvelinOruAudioProcessor::numFilterTypes; ++filter)
        EXPECT_EQ (filters.count (filter), 1u) << "filter type " << filter;
}
