// The built VST3 and VST2 deliverables, loaded and driven through tools/zarvelin_host.

#include "e2e_paths.h"
#include "host_runner.h"
#include "scratch_folder_test.h"
#include "wav_reader.h"

#include "ZarvelinVersion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace
{
// One built plug-in format and what differs about it. It is the value parameter of
// DeliverableTest, so a TEST_P below runs once for each entry of deliverables.
struct Deliverable
{
    // Also the suffix of the instantiated test's name, so it has to be unique and made of letters
    // and digits, as GoogleTest demands.
    const char* name;
    const char* path;
    const char* version;  // as the framework's hosting of the format reports it
    bool hostTrimsTexts;  // the framework's VST2 hosting trims the parameter texts it reads
    size_t bankOffset;    // start of the VST2 bank header in the format's state
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Deliverable. Without it a failure message would show the struct as raw bytes.
void PrintTo (const Deliverable& deliverable, std::ostream* stream)
{
    *stream << deliverable.name;
}

// The bank starts at 16 in a VST3 state because a 16-byte wrapper header comes first; a VST2 state
// begins with the bank itself.
const Deliverable deliverables[] = {
    { "VST3", vst3PluginPath, ZARVELIN_VERSION_TEXT, false, 16 },
    { "VST2", vst2PluginPath, ZARVELIN_VERSION_TEXT ".0", true, 0 },
};

// What a parameter reports before anything has set it: the name, the position in 0..1 and the text
// shown for it.
struct ParameterDefault
{
    int index;
    const char* name;
    // Expected both as the current value and as the default that a host is told.
    double normalised;
    const char* text;
};

// The number of rows is checked against the number of parameters the host lists, so a new
// parameter needs a row here. Texts include their padding, as in " 100%"; expectedText removes it
// for the format whose hosting trims.
const ParameterDefault parameterDefaults[] = {
    { 0, "LOW 1", 0.0, "0.00" },
    { 1, "LOW 2", 0.0, "0.00" },
    { 2, "LOW 3", 0.0, "0.00" },
    { 3, "LOW GAIN", 0.8695652, "+00dB" },
    { 4, "MID 1", 0.0, "0.00" },
    { 5, "MID 2", 0.0, "0.00" },
    { 6, "MID 3", 0.0, "0.00" },
    { 7, "MID GAIN", 0.8695652, "+00dB" },
    { 8, "HIGH 1", 0.0, "0.00" },
    { 9, "HIGH 2", 0.0, "0.00" },
    { 10, "HIGH 3", 0.0, "0.00" },
    { 11, "HIGH GAIN", 0.8695652, "+00dB" },
    { 12, "FREQUENCY", 1.0, "20.0kHz" },
    { 13, "RESONANCE", 0.0, "0.00" },
    { 14, "INPUT", 0.8695652, "+00dB" },
    { 15, "OUTPUT", 0.9090909, "+00dB" },
    { 16, "KOMPRESSOR", 0.0, "0.00" },
    { 17, "AMOUNT", 0.0, "-100dB" },
    { 18, "ATTACK", 0.0, "000" },
    { 19, "DECAY", 0.0, "000" },
    { 20, "MIX", 1.0, " 100%" },
    { 21, "HI CROSSOVER", 0.7403627, "5.50kHz" },
    { 22, "LO CROSSOVER", 0.7403627, "550Hz" },
    { 23, "LOW ACTIVE", 1.0, "On" },
    { 24, "MID ACTIVE", 1.0, "On" },
    { 25, "HIGH ACTIVE", 1.0, "On" },
    { 26, "MODE", 0.0, "MULTIBAND" },
    { 27, "LOW ENGINE", 0.0, "THRU" },
    { 28, "MID ENGINE", 0.0, "THRU" },
    { 29, "HIGH ENGINE", 0.0, "THRU" },
    { 30, "FILTER TYPE", 0.0, "4P LP" },
};

// One edit made through the command line and the text the parameter must show afterwards.
struct SettingCase
{
    int index;
    // Kept as text because it is pasted unchanged behind "index=" in a --set argument.
    const char* value;
    const char* text;
};

const SettingCase settingCases[] = {
    { 3, "0.9347826", "+06dB" }, // LOW GAIN +6 dB
    { 18, "0.05", "005" },       // ATTACK 5
    { 20, "0.5", "  50%" },      // MIX 50 %
    { 23, "0", "Off" },          // LOW ACTIVE
    { 26, "1", "SERIES" },       // MODE
    { 27, "0.0769231", "FUZZ" }, // LOW ENGINE type 1
    { 28, "0.5", "RINGMOD" },    // MID ENGINE type 7 (6.5 rounds up)
    { 30, "0.1666667", "2P LP" } // FILTER TYPE 2 of 0..12
};

// A channel layout the plug-in must accept, with the number of channels a render in it must have.
struct LayoutCase
{
    // Used twice: as the argument of --layout and as the start of the answer in the "layout: "
    // line.
    const char* name;
    int outputs;
};

const LayoutCase acceptedLayouts[] = { { "mono-mono", 1 }, { "mono-stereo", 2 }, { "stereo-stereo", 2 } };

// FUZZ at full amount on all three bands.
const std::vector<std::string> distortingSetting = { "--set", "27=0.0769231", "--set", "28=0.0769231", "--set",
                                                     "29=0.0769231", "--set", "0=1", "--set", "4=1", "--set", "8=1" };

// Strips spaces, and no other white space, from both ends. For "  50%" the first kept index is 2
// and the last is 4, so substr takes 4 - 2 + 1 = 3 characters: "50%".
std::string trimmed (const std::string& text)
{
    // Text made of spaces alone gives npos here; passing that to substr would throw, hence the
    // separate empty result.
    const auto first = text.find_first_not_of (' ');
    return first == std::string::npos ? std::string() : text.substr (first, text.find_last_not_of (' ') - first + 1);
}

// A file that cannot be opened gives an empty vector and no error, so callers check the size
// before they read fields.
std::vector<char> readBytes (const fs::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
}

// Reads four bytes, most significant first: 00 03 01 00 builds up as 0, 0x3, 0x301, 0x30100.
// Offsets past the end throw from at(), so the tests assert a minimum size beforehand.
uint32_t bigEndianAt (const std::vector<char>& bytes, size_t offset)
{
    // Each byte passes through unsigned char on its way in; a plain signed char of 0x80 or more
    // would be sign-extended and overwrite the bits already gathered.
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | (unsigned char) bytes.at (offset + i);
    return value;
}

// Unlike bigEndianAt this does not throw near the end: with fewer than four bytes left it returns
// an empty string, which then fails the comparison with a tag.
std::string tagAt (const std::vector<char>& bytes, size_t offset)
{
    return offset + 4 <= bytes.size() ? std::string (bytes.data() + offset, 4) : std::string();
}

// A factory preset far from the defaults (SERIES, DEGRADE into NERD RAGE into SATURATE), as the
// plug-in installs it into the scratch configuration folder.
const char* const installedPreset = "config/Audio Vantorel/Zarvelin3/Factory/06 - Chunky Rage.vnpreset";

// The normalised values a preset file holds, by parameter index.
std::map<int, double> presetFileValues (const fs::path& file)
{
    // An unreadable file leaves the text empty and the map too; the caller notices by the number
    // of values.
    std::ifstream stream (file);
    const std::string text { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
    std::map<int, double> values;
    // Matches attributes whose whole name is digits, such as 26="1" after a space, and passes over
    // attributes with other names. The iterators refer to both the text and the regex, so both
    // must be named objects that outlive the loop.
    const std::regex attribute (R"re( (\d+)="([^"]*)")re");
    for (auto match = std::sregex_iterator (text.begin(), text.end(), attribute); match != std::sregex_iterator(); ++match)
        values[std::stoi ((*match)[1])] = std::stod ((*match)[2]);
    return values;
}

// Takes the first list by value, so shared lists such as distortingSetting stay unchanged and
// calls can be nested. The second list's arguments come last.
std::vector<std::string> joined (std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}
} // namespace

// Brings the scratch folder and the deliverable under test together. SetUp runs for each test, so
// a test starts with an empty configuration folder and must install the presets itself if it needs
// them.
class DeliverableTest : public ScratchFolderTest, public ::testing::WithParamInterface<Deliverable>
{
protected:
    // Puts the plug-in's path in front of the arguments. Each call is a new process; what one run
    // leaves for the next is only what it wrote to disk.
    HostRun host (const std::vector<std::string>& arguments) const { return hostWith (GetParam().path, arguments); }

    // The tables hold the padded texts. Where the hosting trims what it reads, " 100%" has to be
    // compared as "100%".
    std::string expectedText (const std::string& text) const { return GetParam().hostTrimsTexts ? trimmed (text) : text; }
};

TEST_P (DeliverableTest, LoadsWithItsIdentityAndThirtyOneParameters)
{
    const auto run = host ({});
    ASSERT_EQ (run.exitCode, 0) << report (run);
    // valueAfter returns an optional, and comparing that directly makes a missing line an ordinary
    // failure instead of a read of an empty optional.
    EXPECT_EQ (run.valueAfter ("plugin: "), "Zarvelin Oru");
    EXPECT_EQ (run.valueAfter ("manufacturer: "), "Audio Vantorel, Inc.");
    EXPECT_EQ (run.valueAfter ("version: "), GetParam().version);
    EXPECT_EQ (run.valueAfter ("parameters: "), "31");
}

TEST_P (DeliverableTest, InstallsTheFactoryPresetsUnderTheConfigurationFolder)
{
    // Loading the plug-in is enough to install the presets; other tests use the same bare run as
    // their preparation.
    const auto run = host ({});
    ASSERT_EQ (run.exitCode, 0) << report (run);
    EXPECT_TRUE (fs::is_regular_file (scratch / "config/Audio Vantorel/Zarvelin3/Factory/00 - Clean Init.vnpreset"));
}

TEST_P (DeliverableTest, ShowsParameterNamesDefaultValuesAndTexts)
{
    const auto run = host ({ "--params" });
    ASSERT_EQ (run.exitCode, 0) << report (run);
    const auto listed = parseParameters (run);
    // Stops here when the count is off, with the host's report in the message, before the look-ups
    // by index below.
    ASSERT_EQ (listed.size(), std::size (parameterDefaults)) << report (run);

    for (const auto& expected : parameterDefaults)
    {
        SCOPED_TRACE (expected.name);
        const auto& parameter = listed.at (expected.index);
        EXPECT_EQ (parameter.name, expected.name);
        // The table is rounded to seven decimals, at most 5e-8 off, which the tolerance of 1e-6
        // covers.
        EXPECT_NEAR (parameter.value, expected.normalised, 1.0e-6);
        EXPECT_NEAR (parameter.defaultValue, expected.normalised, 1.0e-6);
        EXPECT_EQ (parameter.text, expectedText (expected.text));
    }
}

// What a host resets a control to is the table's default, not the value the control has now.
TEST_P (DeliverableTest, HostsAreToldTheTableDefaultsAfterEverySetting)
{
    // 0.4 is the default of no parameter in the table, so a plug-in that reported the current
    // value as the default would fail on each row.
    std::vector<std::string> arguments = { "--params" };
    for (const auto& parameter : parameterDefaults)
        arguments = joined (arguments, { "--set", std::to_string (parameter.index) + "=0.4" });

    const auto run = host (arguments);
    ASSERT_EQ (run.exitCode, 0) << report (run);
    const auto listed = parseParameters (run);
    ASSERT_EQ (listed.size(), std::size (parameterDefaults)) << report (run);
    for (const auto& expected : parameterDefaults)
        EXPECT_NEAR (listed.at (expected.index).defaultValue, expected.normalised, 1.0e-6) << expected.name;
}

TEST_P (DeliverableTest, HostSettingsChangeTheTexts)
{
    // The settings all go into one run, so the texts must also be right while the other edits are
    // in force.
    std::vector<std::string> arguments = { "--params" };
    for (const auto& setting : settingCases)
        arguments = joined (arguments, { "--set", std::to_string (setting.index) + "=" + setting.value });

    const auto run = host (arguments);
    ASSERT_EQ (run.exitCode, 0) << report (run);
    const auto listed = parseParameters (run);
    for (const auto& setting : settingCases)
    {
        SCOPED_TRACE ("parameter " + std::to_string (setting.index));
        // Ends the test when the parameter is missing; at() below would throw instead.
        ASSERT_EQ (listed.count (setting.index), 1u);
        EXPECT_EQ (listed.at (setting.index).text, expectedText (setting.text));
    }
}

TEST_P (DeliverableTest, AcceptsThreeLayoutsAndRefusesStereoToMono)
{
    for (const auto& layout : acceptedLayouts)
    {
        const auto run = host ({ "--layout", layout.name });
        EXPECT_EQ (run.exitCode, 0) << report (run);
        EXPECT_EQ (run.valueAfter ("layout: "), std::string (layout.name) + " accepted");
    }

    const auto refused = host ({ "--layout", "stereo-mono" });
    // The host's exit code tells the refusals apart: 3 for a layout here, 4 for a state and 5 for
    // a preset in the tests below.
    EXPECT_EQ (refused.exitCode, 3) << report (refused);
    EXPECT_EQ (refused.valueAfter ("layout: "), "stereo-mono refused");
}

TEST_P (DeliverableTest, DistortingSettingChangesTheSoundInEveryLayout)
{
    for (const auto& layout : acceptedLayouts)
    {
        SCOPED_TRACE (layout.name);
        const auto cleanFile = scratch / "clean.wav";
        const auto distortedFile = scratch / "distorted.wav";
        // Shared by both renders, so they differ only in the output file and the distorting
        // setting.
        const std::vector<std::string> render = { "--layout", layout.name, "--seconds", "1" };

        const auto clean = host (joined (render, { "--render", cleanFile.string() }));
        const auto distorted = host (joined (joined (render, { "--render", distortedFile.string() }), distortingSetting));
        ASSERT_EQ (clean.exitCode, 0) << report (clean);
        ASSERT_EQ (distorted.exitCode, 0) << report (distorted);

        // The input's level is the yardstick for both checks below: a tenth of its RMS, or 20 dB
        // under it.
        const auto input = parseLevels (distorted, "input:");
        ASSERT_TRUE (input.has_value()) << report (distorted);
        const auto cleanWav = readFloatWav (cleanFile);
        const auto distortedWav = readFloatWav (distortedFile);
        ASSERT_TRUE (cleanWav && distortedWav);
        // Must hold before the loop, which indexes the channels up to layout.outputs.
        ASSERT_EQ (distortedWav->numChannels, layout.outputs);
        // One second at 48000 Hz.
        EXPECT_EQ (distortedWav->numFrames(), 48000u);

        for (int channel = 0; channel < layout.outputs; ++channel)
        {
            const auto& wet = distortedWav->channels[(size_t) channel];
            // Silence would also differ from the clean render, so the difference alone proves
            // nothing; the output must have a level of its own as well.
            EXPECT_GT (rms (wet), 0.1 * input->rms) << "channel " << channel << " is nearly silent";
            EXPECT_GT (rmsOfDifference (wet, cleanWav->channels[(size_t) channel]), 0.1 * input->rms)
                << "channel " << channel << " sounds like the clean render";
        }
    }
}

TEST_P (DeliverableTest, MixAtZeroGivesTheInputBackExactlyInEveryLayout)
{
    for (const auto& layout : acceptedLayouts)
    {
        // Parameter 20 is MIX. The distorting setting stays on, so an exact result cannot come
        // from bands that were idle anyway.
        const auto run = host (joined ({ "--layout", layout.name, "--seconds", "1", "--render",
                                         (scratch / "dry.wav").string(), "--set", "20=0" },
                                       distortingSetting));
        ASSERT_EQ (run.exitCode, 0) << report (run);
        const auto change = parseLevels (run, "change:");
        ASSERT_TRUE (change.has_value()) << report (run);
        // Compared without a tolerance: a single sample that is off by the smallest step makes the
        // peak non-zero. The initial -1.0 of Levels would fail here too.
        EXPECT_EQ (change->peak, 0.0) << layout.name;
    }
}

// The host tool counts the heap calls of processBlock on its audio thread, the plug-in's included.
TEST_P (DeliverableTest, ProcessingAllocatesAndFreesNothingAfterWarmUp)
{
    // SERIES with the compressor, the filter's resonance and the feedback loop on.
    const std::vector<std::string> seriesSetting = { "--set", "26=1", "--set", "16=0.7", "--set", "13=0.6",
                                                     "--set", "17=0.4", "--set", "30=0.5" };
    // The leading space is there because the prefix given to valueAfter ends at the colon. Static,
    // so the pattern is compiled once for all the runs.
    static const std::regex countPattern (R"re(^ (\d+) allocations, (\d+) frees in (\d+) blocks$)re");
    for (const auto& layout : acceptedLayouts)
    {
        for (const auto& setting : { distortingSetting, seriesSetting })
        {
            // setting[1] is the first assignment, "27=0.0769231" or "26=1", which tells the two
            // settings apart in a failure message.
            SCOPED_TRACE (std::string (layout.name) + " " + setting[1]);
            const auto run = host (joined ({ "--layout", layout.name, "--seconds", "1", "--block-size", "64",
                                             "--count-heap-calls", "--render", (scratch / "out.wav").string() },
                                           setting));
            ASSERT_EQ (run.exitCode, 0) << report (run);
            // The named variable is needed: match holds iterators into this string and is read
            // further down.
            const auto counts = run.valueAfter ("heap calls in processBlock after 2 blocks:");
            std::smatch match;
            ASSERT_TRUE (counts && std::regex_match (*counts, match, countPattern)) << report (run);
            EXPECT_EQ (std::stol (match[1]), 0) << "allocations";
            EXPECT_EQ (std::stol (match[2]), 0) << "frees";
            // 48000 frames in blocks of 64 are 750 blocks, less the 2 of the warm-up. The exact
            // number shows that the counter really covered the rest of the render.
            EXPECT_EQ (std::stol (match[3]), 748) << "blocks counted";
        }
    }
}

TEST_P (DeliverableTest, RestoredStateIsByteIdentical)
{
    const auto run = host (joined ({ "--check-state" }, distortingSetting));
    EXPECT_EQ (run.exitCode, 0) << report (run);
    // Shows that the edits reached the state. Otherwise "byte-identical" could be true of a
    // restore that did nothing.
    EXPECT_EQ (run.valueAfter ("state after editing every parameter: "), "changed");
    EXPECT_EQ (run.valueAfter ("state after restore: "), "byte-identical");
    EXPECT_EQ (run.valueAfter ("parameters not restored: "), "0");
}

TEST_P (DeliverableTest, APresetFileIsNoStateAndSaysSo)
{
    ASSERT_EQ (host ({}).exitCode, 0); // installs the factory presets
    const auto output = scratch / "out.wav";
    const auto run = host ({ "--load-state", (scratch / installedPreset).string(), "--render", output.string(),
                             "--seconds", "1" });
    // The file is a real preset, so it is refused for its content and not because it is missing.
    EXPECT_EQ (run.exitCode, 4) << report (run);
    EXPECT_NE (run.diagnostics.find ("state not restored"), std::string::npos) << report (run);
    // The run has to stop before it renders; otherwise it would leave a file made with the wrong
    // settings.
    EXPECT_FALSE (fs::exists (output));
}

// The counterpart of the refusal above: a state dumped by the same plug-in must load, so
// --load-state does not simply turn everything down.
TEST_P (DeliverableTest, AStateLikeThePluginsOwnIsRestored)
{
    const auto stateFile = scratch / "state.bin";
    ASSERT_EQ (host ({ "--dump-state", stateFile.string() }).exitCode, 0);
    const auto run = host ({ "--load-state", stateFile.string() });
    EXPECT_EQ (run.exitCode, 0) << report (run);
}

TEST_P (DeliverableTest, APresetFileSetsItsValuesAndChangesTheSound)
{
    // The scratch folder starts empty, so this run has to come first for the preset file to exist.
    ASSERT_EQ (host ({}).exitCode, 0);
    const auto presetFile = scratch / installedPreset;
    const auto defaults = host ({ "--seconds", "1", "--render", (scratch / "defaults.wav").string() });
    const auto applied = host ({ "--preset", presetFile.string(), "--params", "--seconds", "1", "--render",
                                 (scratch / "preset.wav").string() });
    ASSERT_EQ (defaults.exitCode, 0) << report (defaults);
    ASSERT_EQ (applied.exitCode, 0) << report (applied);
    EXPECT_EQ (applied.valueAfter ("preset: "), "06 - Chunky Rage");

    const auto listed = parseParameters (applied);
    const auto stored = presetFileValues (presetFile);
    // Guards the loop below, which would check nothing if the file had yielded no values.
    ASSERT_EQ (stored.size(), 31u);
    for (const auto& [index, value] : stored)
        EXPECT_NEAR (listed.at (index).value, value, 1.0e-6) << "parameter " << index;
    // Tied to the known content of this preset, independently of how its file was parsed above.
    EXPECT_EQ (listed.at (26).text, "SERIES");

    const auto input = parseLevels (applied, "input:");
    const auto defaultWav = readFloatWav (scratch / "defaults.wav");
    const auto presetWav = readFloatWav (scratch / "preset.wav");
    ASSERT_TRUE (input && defaultWav && presetWav);
    EXPECT_GT (rmsOfDifference (presetWav->channels[0], defaultWav->channels[0]), 0.1 * input->rms);
}

TEST_P (DeliverableTest, AFileThatIsNoPresetIsRefused)
{
    // The extension is that of a preset and the content is well-formed XML, so only the missing
    // preset data can be the reason for the refusal.
    const auto notPreset = scratch / "not-a-preset.vnpreset";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // host starts.
    std::ofstream (notPreset) << "<Root><a/></Root>";
    const auto run = host ({ "--preset", notPreset.string() });
    EXPECT_EQ (run.exitCode, 5) << report (run);
}

TEST_P (DeliverableTest, StateCarriesTheVst2BankHeaderWithThePluginIdentity)
{
    const auto stateFile = scratch / "state.bin";
    const auto run = host ({ "--dump-state", stateFile.string() });
    ASSERT_EQ (run.exitCode, 0) << report (run);
    const auto bytes = readBytes (stateFile);
    // The offsets below count from the start of the bank, which makes them the same for both
    // formats.
    const auto bank = GetParam().bankOffset;
    // Covers the fields read below: the chunk's size at 156, and its data from 160 on with the tag
    // in front.
    ASSERT_GE (bytes.size(), bank + 168);

    EXPECT_EQ (tagAt (bytes, bank), "CcnK");
    // This tag marks a bank that carries one opaque chunk instead of separate programs.
    EXPECT_EQ (tagAt (bytes, bank + 8), "FBCh");
    EXPECT_EQ (tagAt (bytes, bank + 16), "Zrv3");
    EXPECT_EQ (bigEndianAt (bytes, bank + 20), 0x30100u);
    const auto chunkSize = bigEndianAt (bytes, bank + 156);
    // An upper bound that holds for both formats; Vst3StateTest checks the exact length for VST3.
    EXPECT_LE (bank + 160 + chunkSize, bytes.size());
    EXPECT_EQ (tagAt (bytes, bank + 160), "VC2!"); // the processor's own state blob
}

// The lambda names the instances after the format, as in
// Formats/DeliverableTest.RestoredStateIsByteIdentical/VST3, where GoogleTest would otherwise
// number them.
INSTANTIATE_TEST_SUITE_P (Formats, DeliverableTest, ::testing::ValuesIn (deliverables),
                          [] (const auto& info) { return std::string (info.param.name); });

using Vst3StateTest = ScratchFolderTest;

TEST_F (Vst3StateTest, WrapperHeaderAndBankSizesFrameTheChunk)
{
    const auto stateFile = scratch / "state.bin";
    const auto run = hostWith (vst3PluginPath, { "--dump-state", stateFile.string() });
    ASSERT_EQ (run.exitCode, 0) << report (run);
    const auto bytes = readBytes (stateFile);
    ASSERT_GE (bytes.size(), 16u + 168u);

    EXPECT_EQ (tagAt (bytes, 0), "VstW");
    // The size of what follows this field: 4 bytes of tag, 4 of size and these 8 make the 16 bytes
    // in front of the bank.
    EXPECT_EQ (bigEndianAt (bytes, 4), 8u);
    EXPECT_EQ (bigEndianAt (bytes, 8), 1u);
    EXPECT_EQ (bigEndianAt (bytes, 12), 0u); // not bypassed
    EXPECT_EQ (bigEndianAt (bytes, 16 + 12), 2u); // bank version
    const auto chunkSize = bigEndianAt (bytes, 16 + 156);
    // The bank's size field leaves out the tag and itself. Header and chunk take 160 + chunkSize
    // bytes, less those 8 gives 152 + chunkSize.
    EXPECT_EQ (bigEndianAt (bytes, 16 + 4), 152u + chunkSize);
    // The chunk reaches exactly to the end of the file, with nothing behind it.
    EXPECT_EQ (16u + 160u + chunkSize, bytes.size());
}

TEST_F (Vst3StateTest, TakesOverTheStateOfTheVst2Build)
{
    // The three edited parameters have the defaults THRU, MULTIBAND and 0.00, so the texts
    // expected at the end can only come from the saved state.
    const auto vst2State = scratch / "vst2-state.bin";
    const auto saved = hostWith (vst2PluginPath, { "--dump-state", vst2State.string(), "--set", "27=0.0769231",
                                                    "--set", "26=1", "--set", "5=0.25" });
    ASSERT_EQ (saved.exitCode, 0) << report (saved);

    // A VST2 state has no wrapper header, so the VST3 build must also accept a bare bank.
    const auto restored = hostWith (vst3PluginPath, { "--load-state", vst2State.string(), "--params" });
    ASSERT_EQ (restored.exitCode, 0) << report (restored);
    const auto listed = parseParameters (restored);
    ASSERT_EQ (listed.size(), 31u) << report (restored);
    EXPECT_EQ (listed.at (27).text, "FUZZ");
    EXPECT_EQ (listed.at (26).text, "SERIES");
    EXPECT_EQ (listed.at (5).text, "0.25");
}
