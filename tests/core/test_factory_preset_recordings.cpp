// The factory library on real instruments and a real voice at the levels people record at: the
// General MIDI parts rendered by fluidsynth and the recorded words (tools/preset_analysis), each at
// -12, -18 and -30 LUFS with a -90 dBFS noise floor and digital silence after it, and quiet noise
// for the response. Every preset is held to the init's level, passes noise and silence as such,
// adds no notch, clips only where its line says so and keeps its line's measured promises
// (resources/presets/README.md, "Measured promises"). Each test names every offender.

#include "core/ZarvelinOruAudioProcessor.h"
#include "preset_readme.h"
#include "preset_test_support.h"
#include "tools/preset_analysis/Loudness.h"
#include "tools/preset_analysis/PresetLibrary.h"
#include "tools/preset_analysis/SilenceTail.h"
#include "tools/preset_analysis/TruePeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using namespace preset_analysis;
using preset_test::ScopedConfigHome;
using preset_test::TemporaryFolder;

namespace
{
// Loudness bounds in LU against the init on the same take: 3 either way at -18 LUFS, or 6 for a
// preset in the readme's exception list. At -30 LUFS a preset may lie from 6 below to 12 above.
constexpr double nearInitLu = 3.0;
constexpr double exceptionNearInitLu = 6.0;
constexpr double quietestBelowInitLu = 6.0;
constexpr double loudestAboveInitLu = 12.0;
constexpr double noiseCeilingDbfs = -60.0;
constexpr double digitalSilenceDbfs = -144.0; // below the smallest step of 24-bit audio
constexpr double deepestNotchDb = 6.0;
constexpr double subOctaveGainDb = 6.0;
constexpr double nothingBelowPassbandDb = 20.0;
constexpr double filteredOctaveDb = 10.0;
constexpr double smallestDistanceDb = 1.5;

// One measured promise of a preset's row, read from its text.
struct Promise
{
    enum Kind
    {
        clips,
        gate,
        notch,
        sub,
        nothingBelow,
        nothingAbove,
        lowPassed,
        highPassed,
        tail
    } kind;
    double value = 0.0; // Hz for notch, the band limits and the filters, seconds for tail
};

// "1.1 kHz" and "300 Hz" in Hz; "0.5 s" in seconds.
std::optional<double> quantityOf (const juce::String& text, const char* unit)
{
    const auto trimmed = text.trim();
    // The kilo form has to be tried first, because "1.1 kHz" also ends with "Hz" and the branch
    // below would read it as 1.1 instead of 1100.
    if (trimmed.endsWith (juce::String ("k") + unit))
        return trimmed.dropLastCharacters ((int) strlen (unit) + 1).trim().getDoubleValue() * 1000.0;
    // getDoubleValue gives 0 for text without a number, so the digit test keeps such text from
    // passing as a quantity of 0 here.
    if (trimmed.endsWith (unit) && trimmed.containsAnyOf ("0123456789"))
        return trimmed.dropLastCharacters ((int) strlen (unit)).trim().getDoubleValue();
    return std::nullopt;
}

// Tries the words that stand alone, then the prefixes that a quantity follows. Text that fits
// neither gives nullopt: promisesOf drops it silently, and ThePresetsAndThePromisesAreThere is the
// test that reports it.
std::optional<Promise> parsePromise (const juce::String& text)
{
    // These must match the whole text, case included. "expander" shares the kind of "gate", so
    // both lift the lower loudness bound at -30 LUFS.
    const std::pair<const char*, Promise::Kind> plain[] { { "clips", Promise::clips }, { "gate", Promise::gate },
                                                          { "expander", Promise::gate }, { "sub", Promise::sub } };
    for (const auto& [word, kind] : plain)
        if (text == word)
            return Promise { kind, 0.0 };

    const std::tuple<const char*, Promise::Kind, const char*> quantified[] {
        { "notch at ", Promise::notch, "Hz" }, { "nothing below ", Promise::nothingBelow, "Hz" },
        { "nothing above ", Promise::nothingAbove, "Hz" }, { "low-passed at ", Promise::lowPassed, "Hz" },
        { "high-passed at ", Promise::highPassed, "Hz" }, { "tail ", Promise::tail, "s" } };
    // "tail 0.5 s" loses its prefix, and quantityOf turns the remaining "0.5 s" into 0.5. A known
    // prefix with an unreadable quantity falls through to nullopt.
    for (const auto& [prefix, kind, unit] : quantified)
        if (text.startsWith (prefix))
            if (const auto value = quantityOf (text.fromFirstOccurrenceOf (prefix, false, false), unit))
                return Promise { kind, *value };

    return std::nullopt;
}

juce::String figure (double value)
{
    // Negative zero equals 0.0, so it is replaced and prints as "+0.0". It does occur: a caller
    // negates deepestWindowDrop, which is 0 when no window drops.
    return juce::String::formatted ("%+.1f", value == 0.0 ? 0.0 : value);
}

// The factory library installed into a temporary configuration folder and measured once on the
// recorded material, the first time a test asks.
class FactoryPresetRecordings : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the folder must exist before the variable points to it, and the
        // variable must be set before the processor is constructed. The redirection ends with this
        // function, so later code uses the path kept in presetFolder.
        temporary = std::make_unique<TemporaryFolder>();
        const ScopedConfigHome configHome (temporary->folder);
        const ZarvelinOruAudioProcessor installer;
        presetFolder = installer.presetFolder;
        readme = readPresetReadme (juce::File (ZARVELIN_PRESET_README));
        session = prepareRecordedSession (juce::File (ZARVELIN_RECORDED_PARTS_FOLDER), juce::File (ZARVELIN_SPEECH_FOLDER));
    }

    static void TearDownTestSuite()
    {
        // Emptying the measurements makes a repeated run of the suite in the same process measure
        // its own new folder, since presets() measures only when the list is empty.
        measured.clear();
        temporary.reset();
    }

    static const std::vector<RecordedPreset>& presets()
    {
        // The first caller pays for the whole measurement and later tests share it. Tests hold
        // references into this list, so it must not change before TearDownTestSuite.
        if (measured.empty())
            measured = measurePresetFolderOnRecordings (presetFolder, session);
        return measured;
    }

    static const RecordedMeasurement& init()
    {
        const auto& all = presets();
        // If the reference path is absent, the first preset stands in, so the list must hold at
        // least one. ThePresetsAndThePromisesAreThere reports the absence.
        const auto found = std::find_if (all.begin(), all.end(), [] (const auto& p) { return p.path == referencePresetPath; });
        return (found == all.end() ? all.front() : *found).measurement;
    }

    static std::vector<Promise> promisesOf (const RecordedPreset& preset)
    {
        std::vector<Promise> promises;
        // The readme's rows are keyed by title, not by path. A preset without a row has no
        // promises and is held to the strict form of each test.
        const auto found = readme.measuredPromises.find (titleOf (preset.path));
        if (found != readme.measuredPromises.end())
            for (const auto& text : found->second)
                if (const auto promise = parsePromise (text))
                    promises.push_back (*promise);
        return promises;
    }

    static std::vector<Promise> promisesOf (const RecordedPreset& preset, Promise::Kind kind)
    {
        auto promises = promisesOf (preset);
        promises.erase (std::remove_if (promises.begin(), promises.end(), [kind] (const Promise& p) { return p.kind != kind; }),
                        promises.end());
        return promises;
    }

    static bool promises (const RecordedPreset& preset, Promise::Kind kind) { return ! promisesOf (preset, kind).empty(); }

    static juce::String takeName (size_t take)
    {
        const auto& t = session.takes[take];
        return session.clips[t.clip].name + " at " + juce::String (t.levelLufs, 0) + " LUFS";
    }

    // Calls `check` with every preset, each of its takes at `levelLufs` and that take's loudness
    // against the init's, in LU.
    static void forEachTakeAt (double levelLufs, const std::function<void (const RecordedPreset&, size_t, double)>& check)
    {
        // Index t means the same take in the session, in the preset's measurement and in the
        // init's. The level is compared exactly, so levelLufs must be one the session was prepared
        // with; otherwise check is never called. A preset at -20.5 LUFS against an init at -18
        // gives -2.5.
        for (const auto& preset : presets())
            for (size_t t = 0; t < session.takes.size(); ++t)
                if (session.takes[t].levelLufs == levelLufs)
                    check (preset, t, preset.measurement.takes[t].loudnessLufs - init().takes[t].loudnessLufs);
    }

    // The largest drop of a one-second window against the init's, in dB.
    static double deepestWindowDrop (const RecordedPreset& preset, size_t take)
    {
        // Windows are paired by position, up to the shorter list. With the init at -32 and the
        // preset at -40 dBFS the drop is 8; a window louder than the init's leaves the result
        // alone, so it never falls below 0.
        const auto& mine = preset.measurement.takes[take].windowRmsDbfs;
        const auto& theirs = init().takes[take].windowRmsDbfs;
        double drop = 0.0;
        for (size_t w = 0; w < mine.size() && w < theirs.size(); ++w)
            drop = std::max (drop, theirs[w] - mine[w]);
        return drop;
    }

    // A pointer, so that the folder is created in SetUpTestSuite and deleted in TearDownTestSuite
    // instead of at program start and exit.
    static inline std::unique_ptr<TemporaryFolder> temporary;
    static inline juce::File presetFolder;
    static inline PresetReadme readme;
    static inline RecordedSession session;
    static inline std::vector<RecordedPreset> measured;
};
} // namespace

// The material itself, whatever the presets do with it.
TEST (RecordedMaterial, EveryTakeIsAtItsLevelWithItsNoiseFloorAndSilence)
{
    // This test stands outside the fixture and prepares its own session, so it needs neither the
    // installed presets nor their measurement.
    const auto session = prepareRecordedSession (juce::File (ZARVELIN_RECORDED_PARTS_FOLDER), juce::File (ZARVELIN_SPEECH_FOLDER));
    ASSERT_EQ (session.clips.size(), 7u);
    for (const auto& clip : session.clips)
    {
        EXPECT_GE (clip.samples.size(), (size_t) (3.0 * recordedSampleRate)) << clip.name << " is missing or short";
        EXPECT_LE (clip.samples.size(), (size_t) (clipSeconds * recordedSampleRate)) << clip.name;
    }

    for (const auto& take : session.takes)
    {
        SCOPED_TRACE (session.clips[take.clip].name + " at " + juce::String (take.levelLufs));
        // A take is laid out as clip up to clipEnd, noise up to noiseEnd, then silence to the end
        // of the input. The checks below cut it at these two marks.
        const std::vector<float> clip (take.input.begin(), take.input.begin() + (long) take.clipEnd);
        const std::vector<float> noise (take.input.begin() + (long) take.clipEnd, take.input.begin() + (long) take.noiseEnd);
        EXPECT_NEAR (gatedLoudness (clip, 0, clip.size(), recordedSampleRate), take.levelLufs, 0.05);
        // The limiter holds the sample peaks; the drums' cymbals keep up to 1.6 dB between the samples.
        EXPECT_LE (toDbfs (truePeak (clip)), take.levelLufs + peakAboveLoudnessDb + 1.7);
        // Only the first window of the noise is compared. If there were none, at() would throw and
        // fail the test instead of reading past the end.
        EXPECT_NEAR (rmsWindowsDbfs (noise, 0, noise.size(), recordedSampleRate).at (0), noiseLevelDbfs, 0.1);
        EXPECT_EQ (take.input.size() - take.noiseEnd, (size_t) (silenceSeconds * recordedSampleRate));
        EXPECT_TRUE (std::all_of (take.input.begin() + (long) take.noiseEnd, take.input.end(), [] (float x) { return x == 0.0f; }));
    }
}

TEST_F (FactoryPresetRecordings, ThePresetsAndThePromisesAreThere)
{
    // An exact count, so adding or removing a factory preset means changing it here too.
    ASSERT_EQ (presets().size(), 53u);
    EXPECT_TRUE (std::any_of (presets().begin(), presets().end(), [] (const auto& p) { return p.path == referencePresetPath; }));

    for (const auto& [title, texts] : readme.measuredPromises)
    {
        // promisesOf looks rows up by preset title, so a row with a misspelt title would never be
        // asked for and its promises would go untested without this check.
        EXPECT_EQ (readme.descriptions.count (title), 1u) << title << " has measured promises but is no preset";
        for (const auto& text : texts)
            EXPECT_TRUE (parsePromise (text).has_value()) << title << ": \"" << text << "\" is no promise the tests know";
    }
}

TEST_F (FactoryPresetRecordings, AtMinus18LufsEveryPresetStaysNearTheInitOnEveryClip)
{
    forEachTakeAt (-18.0, [&] (const RecordedPreset& preset, size_t take, double difference)
    {
        // The bound holds in both directions: a preset 4.2 LU quieter than the init fails unless
        // its title is among the exceptions, where up to 6 is accepted.
        const auto limit = readme.levelExceptions.count (titleOf (preset.path)) > 0 ? exceptionNearInitLu : nearInitLu;
        EXPECT_LE (std::abs (difference), limit) << preset.path << " on " << takeName (take) << ": "
                                                 << figure (difference) << " LU against the init";
    });
}

TEST_F (FactoryPresetRecordings, AtMinus30LufsNothingMutesOrJumps)
{
    forEachTakeAt (-30.0, [&] (const RecordedPreset& preset, size_t take, double difference)
    {
        // The quietest second only informs the message; the bounds below apply to the loudness of
        // the whole take.
        const auto context = preset.path + " on " + takeName (take) + ": " + figure (difference)
                             + " LU against the init, its quietest second " + figure (-deepestWindowDrop (preset, take)) + " dB";
        // A gate or expander may rightly close on material this quiet, so only the lower bound is
        // lifted for it. The upper bound still applies.
        if (! promises (preset, Promise::gate))
        {
            EXPECT_GE (difference, -quietestBelowInitLu) << context;
        }
        EXPECT_LE (difference, loudestAboveInitLu) << context;
    });
}

TEST_F (FactoryPresetRecordings, TheNoiseFloorStaysQuietAndSilenceStaysDigital)
{
    struct Limit
    {
        const char* what;
        // A pointer to member lets one loop serve all three figures.
        double TakeMeasures::*figure;
        double ceilingDbfs;
    };
    const Limit limits[] { { "noise RMS", &TakeMeasures::noiseRmsDbfs, noiseCeilingDbfs },
                           { "noise DC", &TakeMeasures::noiseDcDbfs, noiseCeilingDbfs },
                           { "silence peak", &TakeMeasures::silencePeakDbfs, digitalSilenceDbfs } };

    // The loudest take of each preset for each figure.
    for (const auto& preset : presets())
        for (const auto& limit : limits)
        {
            // Reporting just the loudest take gives at most one failure per preset and figure. The
            // comparison is strict, so the first of equal takes is named.
            size_t loudest = 0;
            for (size_t t = 0; t < session.takes.size(); ++t)
                if (preset.measurement.takes[t].*limit.figure > preset.measurement.takes[loudest].*limit.figure)
                    loudest = t;
            // This local hides the function figure, so the message prints the plain number.
            const auto figure = preset.measurement.takes[loudest].*limit.figure;
            EXPECT_LE (figure, limit.ceilingDbfs) << preset.path << ": " << limit.what << " " << figure << " dBFS after "
                                                  << takeName (loudest);
        }
}

TEST_F (FactoryPresetRecordings, NoPresetNotchesTheResponseUnlessItsLineNamesTheNotch)
{
    for (const auto& preset : presets())
    {
        const auto notch = deepestNotch (preset.measurement.transferDb, init().transferDb);
        const auto named = promisesOf (preset, Promise::notch);
        // Within half an octave either way counts as the named notch: a line naming 1000 Hz covers
        // about 707 to 1414 Hz. A match lifts the depth bound, while a notch named elsewhere does
        // not.
        const auto namedHere = std::any_of (named.begin(), named.end(), [&] (const Promise& p)
                                            { return std::abs (std::log2 (notch.frequencyHz / p.value)) <= 0.5; });
        if (! namedHere)
        {
            EXPECT_LE (notch.depthDb, deepestNotchDb) << preset.path << ": a notch of " << notch.depthDb << " dB at "
                                                      << notch.frequencyHz << " Hz";
        }
    }
}

TEST_F (FactoryPresetRecordings, AtMinus12LufsOnlyPresetsThatSayTheyClipReachFullScale)
{
    for (const auto& preset : presets())
    {
        // The promise exempts the preset as a whole, on every clip.
        if (promises (preset, Promise::clips))
            continue;
        for (size_t t = 0; t < session.takes.size(); ++t)
        {
            if (session.takes[t].levelLufs != -12.0)
                continue;
            const auto& measures = preset.measurement.takes[t];
            // The true peak is checked as well because a signal can pass full scale between
            // samples that each stay below it.
            EXPECT_EQ (measures.clampHits, 0u) << preset.path << " on " << takeName (t);
            EXPECT_LT (measures.truePeakDbtp, 0.0) << preset.path << " on " << takeName (t);
        }
    }
}

TEST_F (FactoryPresetRecordings, SubPresetsAddTheOctaveBelowAHeldBassNote)
{
    for (const auto& preset : presets())
    {
        // Both shares are in dB, so the difference is a gain: -12 against the init's -20 is +8 and
        // passes the bound of 6. Presets without the promise are not judged.
        const auto added = preset.measurement.subOctaveShareDb - init().subOctaveShareDb;
        if (promises (preset, Promise::sub))
        {
            EXPECT_GE (added, subOctaveGainDb) << preset.path << ": the octave below A1 " << figure (added) << " dB against the init";
        }
    }
}

TEST_F (FactoryPresetRecordings, BandLimitedPresetsPassNothingWhereTheirLineSaysNothing)
{
    for (const auto& preset : presets())
    {
        // 20 and 20000 Hz stand for no limit. If a line names several limits, the narrowest band
        // wins. The exact comparison below works because max and min hand the starting value back
        // untouched.
        double passLow = 20.0, passHigh = 20000.0;
        for (const auto& p : promisesOf (preset, Promise::nothingBelow))
            passLow = std::max (passLow, p.value);
        for (const auto& p : promisesOf (preset, Promise::nothingAbove))
            passHigh = std::min (passHigh, p.value);
        if (passLow == 20.0 && passHigh == 20000.0)
            continue;

        const auto& transfer = preset.measurement.transferDb;
        // Levels are taken relative to the preset's own passband, so a preset that is louder or
        // quieter overall is judged only by the shape of its response.
        const auto passband = meanTransferBetween (transfer, init().transferDb, passLow, passHigh);
        // From an octave beyond each limit on, where a band limit has had room to fall.
        const auto checkStopband = [&] (double lowHz, double highHz)
        {
            const auto level = meanTransferBetween (transfer, init().transferDb, lowHz, highHz) - passband;
            EXPECT_LE (level, -nothingBelowPassbandDb) << preset.path << ": " << figure (level) << " dB from " << lowHz
                                                       << " to " << highHz << " Hz against its passband";
        };
        // "nothing below 300 Hz" checks 20 to 150 Hz. The limit has to lie above 40 Hz for this
        // range to have any width, and below 10 kHz for the one at the top.
        if (passLow > 20.0)
            checkStopband (20.0, passLow / 2);
        if (passHigh < 20000.0)
            checkStopband (passHigh * 2, 20000.0);
    }
}

TEST_F (FactoryPresetRecordings, FilteredPresetsFallAnOctaveBeyondTheirCorner)
{
    for (const auto& preset : presets())
    {
        const auto& transfer = preset.measurement.transferDb;
        // Mean level of the stop range minus that of the pass range, both against the init, so a
        // working filter gives a negative number.
        const auto fall = [&] (double passLowHz, double passHighHz, double stopLowHz, double stopHighHz)
        {
            return meanTransferBetween (transfer, init().transferDb, stopLowHz, stopHighHz)
                 - meanTransferBetween (transfer, init().transferDb, passLowHz, passHighHz);
        };
        for (const auto& p : promisesOf (preset, Promise::lowPassed))
        {
            // For a corner of 1000 Hz this compares 2000 to 4000 Hz with 250 to 500 Hz, leaving
            // out the octave on each side where the slope begins. A corner of 8 kHz has its stop
            // range cut to 16 to 20 kHz.
            const auto level = fall (p.value / 4, p.value / 2, p.value * 2, std::min (p.value * 4, 20000.0));
            EXPECT_LE (level, -filteredOctaveDb) << preset.path << ": " << figure (level) << " dB above " << 2 * p.value
                                                 << " Hz against the octave below its corner";
        }
        for (const auto& p : promisesOf (preset, Promise::highPassed))
        {
            // The mirror image: a corner of 300 Hz compares 75 to 150 Hz with 600 to 1200 Hz. For
            // a corner of 60 Hz the stop range starts at 20 Hz instead of 15.
            const auto level = fall (p.value * 2, p.value * 4, std::max (p.value / 4, 20.0), p.value / 2);
            EXPECT_LE (level, -filteredOctaveDb) << preset.path << ": " << figure (level) << " dB below " << p.value / 2
                                                 << " Hz against the octave above its corner";
        }
    }
}

TEST_F (FactoryPresetRecordings, TailPresetsRingAsLongAsTheySay)
{
    // The promise is a minimum measured on a single take, the drums at -18 LUFS; ringing longer
    // than stated passes.
    const auto drums = takeIndex (session, clipIndex (session, "drums"), -18.0);
    for (const auto& preset : presets())
        for (const auto& tail : promisesOf (preset, Promise::tail))
            EXPECT_GE (preset.measurement.takes[drums].ringOutSeconds, tail.value)
                << preset.path << " rings " << preset.measurement.takes[drums].ringOutSeconds << " s after the drums";
}

TEST_F (FactoryPresetRecordings, EveryPresetSoundsApartFromTheInitAndFromEveryOtherOnTheMix)
{
    const auto& all = presets();
    // Starting j after i visits each pair once and never compares a preset with itself: 53 presets
    // make 1378 pairs. The init needs no pass of its own, being one of the presets in the list.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            const auto distance = fingerprintDistance (all[i].measurement.mixFingerprint, all[j].measurement.mixFingerprint);
            EXPECT_GE (distance, smallestDistanceDb) << all[i].path << " and " << all[j].path << ": " << distance << " dB apart";
        }
}
