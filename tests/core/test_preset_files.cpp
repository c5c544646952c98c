/*
 * Checks how presets move between ZarvelinOruAudioProcessor and the outside: opened from and saved
 * to files, copied and pasted as text, and loaded while a processor is constructed. The fixture
 * gives each test a temporary folder with a preset folder in it and a separate place for saved
 * files. A typical test fills a processor with unusualValues(), passes a preset through a file or
 * text, then compares the 31 parameters, the preset name and the parametersChanged flag. Floats
 * are compared exactly, since the text form is expected to carry them without loss. A refused open
 * or paste must leave values and flag as they were.
 */
#include "core/ZarvelinOruAudioProcessor.h"
#include "preset_test_support.h"

#include "ZarvelinVersion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using preset_test::ScopedConfigHome;
using preset_test::ScopedFileSizeLimit;
using preset_test::TemporaryFolder;

namespace
{
// Indices run from 0 to 30 and double as the attribute names in a preset, so a saved element holds
// these 31 plus pluginVersion and presetName.
constexpr int numParameters = 31;
// Takes the place of the preset name when openPresetFile refuses a file. A refused paste leaves
// the name as it was.
const juce::String errorName = "Error Loading Preset";

std::vector<float> valuesOf (ZarvelinOruAudioProcessor& processor)
{
    std::vector<float> values;

    for (int i = 0; i < numParameters; ++i)
        values.push_back (processor.getParameter (i));

    return values;
}

// The vector needs at least numParameters entries, as the index is not checked.
void setValues (ZarvelinOruAudioProcessor& processor, const std::vector<float>& values)
{
    for (int i = 0; i < numParameters; ++i)
        processor.setParameter (i, values[(size_t) i]);
}

// Values no preset of the factory uses, among them some that need every digit of a float.
std::vector<float> unusualValues()
{
    std::vector<float> values;

    // Runs from 1/37 (about 0.027) to 31/37 (about 0.838), so no two parameters share a value and
    // a swapped index shows up in a comparison.
    for (int i = 0; i < numParameters; ++i)
        values.push_back ((float) (i + 1) / 37.0f);

    // The overrides cover a very small value, the largest float below 1, fractions with no exact
    // binary form, and both ends of the range. They keep the 31 values distinct.
    values[1] = 1.0e-7f;
    values[2] = 0.99999994f;
    values[5] = 0.1f;
    values[9] = 1.0f / 3.0f;
    values[13] = 0.0f;
    values[20] = 1.0f;
    return values;
}

// Builds a one-element preset. The attributes go in as they are, without escaping, so a caller can
// pass single quotes, entities or nothing at all; another tag gives a wrong root or one in
// different letter case.
juce::String presetText (const juce::String& attributes, const juce::String& tag = "Zarvi3PresetFile")
{
    return "<" + tag + " " + attributes + "/>";
}

// Records what the processor tells the host.
struct HostListener : juce::AudioProcessorListener
{
    // Kept in order of arrival, so a test can check the sequence of indices as well as the values.
    std::vector<std::pair<int, float>> parameterChanges;
    int displayUpdates = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        parameterChanges.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }
};

// The member order matters: temporary comes first because the other members are initialised from
// its folder, and as members are destroyed in reverse, configHome is gone before the folder is.
class PresetFiles : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    ScopedConfigHome configHome { temporary.folder };
    const juce::File presetFolder = ScopedConfigHome::presetFolderIn (temporary.folder);
    const juce::File userFolder = temporary.folder.getChildFile ("saved");

    void SetUp() override { userFolder.createDirectory(); }
};
} // namespace

TEST_F (PresetFiles, EveryFactoryPresetOpensWithItsNameAndAll31Values)
{
    ZarvelinOruAudioProcessor processor;
    const auto files = presetFolder.findChildFiles (juce::File::findFiles, true, "*.vnpreset");
    // Without a fixed count, an empty folder would let the loop below pass without checking a
    // single preset.
    ASSERT_EQ (files.size(), 53);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFullPathName());
        const auto element = juce::XmlDocument::parse (file);
        ASSERT_NE (element, nullptr);

        // Reset for each file, since the flag set by the previous open would otherwise satisfy the
        // check below.
        processor.parametersChanged = false;
        processor.openPresetFile (file);

        EXPECT_EQ (processor.currentPresetName, element->getStringAttribute ("presetName"));
        EXPECT_TRUE (processor.parametersChanged);

        // The attribute is read as a double and narrowed to float, and the result must match to
        // the last bit. An attribute that is absent reads 0.
        for (int i = 0; i < numParameters; ++i)
            EXPECT_EQ (processor.getParameter (i), (float) element->getDoubleAttribute (juce::String (i))) << "parameter " << i;
    }
}

TEST_F (PresetFiles, MarkerFileIsNamedCleanInitNumberOne)
{
    ZarvelinOruAudioProcessor processor;
    // The file name begins with 00 but the name shown begins with 01: it comes from the presetName
    // attribute inside the file, not from the file name.
    processor.openPresetFile (presetFolder.getChildFile ("Factory/00 - Clean Init.vnpreset"));

    EXPECT_EQ (processor.currentPresetName, "01 - Clean Init");
    // Neither value is the default (about 0.8696 for parameter 14 and 0.7404 for 21), so a file
    // that was not applied cannot pass.
    EXPECT_EQ (processor.getParameter (14), 0.86f);
    EXPECT_EQ (processor.getParameter (21), 0.58239448f);
}

TEST_F (PresetFiles, SavedPresetReopensWithEveryValueExactly)
{
    ZarvelinOruAudioProcessor saver;
    setValues (saver, unusualValues());
    const auto file = userFolder.getChildFile ("My Sound.vnpreset");

    // Saving also sets the flag and takes the preset name from the file, so the flag has to start
    // out false for the check to mean anything.
    saver.parametersChanged = false;
    ASSERT_TRUE (saver.savePresetFile (file));
    EXPECT_EQ (saver.currentPresetName, "My Sound");
    EXPECT_TRUE (saver.parametersChanged);

    ZarvelinOruAudioProcessor opener;
    opener.openPresetFile (file);

    EXPECT_EQ (opener.currentPresetName, "My Sound");
    const auto reopened = valuesOf (opener);
    const auto saved = unusualValues();

    // Compares bits rather than values: with == a negative zero would pass for the 0.0 of
    // parameter 13.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (std::memcmp (&reopened[(size_t) i], &saved[(size_t) i], sizeof (float)), 0)
            << "parameter " << i << ": " << reopened[(size_t) i] << " != " << saved[(size_t) i];
}

TEST_F (PresetFiles, SavedFileHasHeaderCrLfLinesAndSixtyCharacterWrapping)
{
    ZarvelinOruAudioProcessor processor;
    setValues (processor, unusualValues());
    const auto file = userFolder.getChildFile ("Layout.vnpreset");
    ASSERT_TRUE (processor.savePresetFile (file));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto text = bytes.toString();

    ASSERT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<Zarvi3PresetFile pluginVersion=\"" ZARVELIN_VERSION_TEXT "\" presetName=\"Layout\" 0=\""));
    ASSERT_TRUE (text.endsWith ("/>\r\n"));
    // Once the CR LF pairs are removed, a CR or LF that remains must have stood alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends in CR LF";

    // Cutting the final CR LF first avoids an empty last token. Splitting at LF leaves a CR at the
    // end of the other lines, which the loop trims. The two lines removed are the XML header and
    // the blank line after it.
    auto lines = juce::StringArray::fromTokens (text.upToLastOccurrenceOf ("\r\n", false, false), "\n", "");
    lines.removeRange (0, 2);
    ASSERT_GE (lines.size(), 2);

    const juce::String tag ("<Zarvi3PresetFile");
    // 17 is the length of "<Zarvi3PresetFile", so wrapped attributes line up under the first one.
    const juce::String indent (juce::String::repeatedString (" ", 17));

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trimCharactersAtEnd ("\r");
        SCOPED_TRACE (line);
        EXPECT_TRUE (line.startsWith (i == 0 ? tag : indent + " "));

        // What remains starts with the space before the first attribute, and that space counts
        // towards the 60 characters.
        const auto attributes = line.substring (17);
        // Drops the last attribute by cutting at the last space. This works only because no value
        // in this file contains a space; a preset name of two words would upset it.
        const auto withoutLast = attributes.upToLastOccurrenceOf (" ", false, false);

        // The last line is exempt: it ends where the attributes run out, whatever its length.
        if (i + 1 < lines.size())
        {
            // In the file of a fresh plugin, parameters 3 to 7 take 23 + 8 + 8 + 8 + 23 = 70
            // characters. Before parameter 7 the line stood at 47, so it was still open, and
            // adding 7 closed it.
            EXPECT_GT (attributes.length(), 60) << "wrapped only after 60 characters";
            EXPECT_LE (withoutLast.length(), 60) << "wrapped at the first attribute past 60 characters";
        }
    }

    const auto element = juce::XmlDocument::parse (text);
    // Two named attributes and 31 values. Their order is checked as well, so parameter i sits at
    // position i + 2.
    ASSERT_EQ (element->getNumAttributes(), 33);
    EXPECT_EQ (element->getAttributeName (0), "pluginVersion");
    EXPECT_EQ (element->getAttributeName (1), "presetName");

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (element->getAttributeName (i + 2), juce::String (i));
}

// Pins defaults, number format and wrapping together, so a change to one of them fails here.
// Values are written as the float widened to double: parameter 15 is the float nearest 10/11,
// hence 0.9090909361839294 and not 0.9090909090909091.
TEST_F (PresetFiles, FileOfAFreshPluginIsExact)
{
    ZarvelinOruAudioProcessor processor;
    const auto file = userFolder.getChildFile ("Default.vnpreset");
    ASSERT_TRUE (processor.savePresetFile (file));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);

    EXPECT_EQ (bytes.toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<Zarvi3PresetFile pluginVersion=\"" ZARVELIN_VERSION_TEXT "\" presetName=\"Default\" 0=\"0.0\" 1=\"0.0\" 2=\"0.0\"\r\n"
               "                  3=\"0.8695651888847351\" 4=\"0.0\" 5=\"0.0\" 6=\"0.0\" 7=\"0.8695651888847351\"\r\n"
               "                  8=\"0.0\" 9=\"0.0\" 10=\"0.0\" 11=\"0.8695651888847351\" 12=\"1.0\" 13=\"0.0\"\r\n"
               "                  14=\"0.8695651888847351\" 15=\"0.9090909361839294\" 16=\"0.0\" 17=\"0.0\"\r\n"
               "                  18=\"0.0\" 19=\"0.0\" 20=\"1.0\" 21=\"0.7403627038002014\" 22=\"0.7403627038002014\"\r\n"
               "                  23=\"1.0\" 24=\"1.0\" 25=\"1.0\" 26=\"0.0\" 27=\"0.0\" 28=\"0.0\" 29=\"0.0\"\r\n"
               "                  30=\"0.0\"/>\r\n");
}

TEST_F (PresetFiles, PresetNameIsTheFileNameWithoutItsLastExtension)
{
    // Only the last extension goes, so "a.b.vnpreset" keeps "a.b". A name with nothing before its
    // only dot stays whole instead of becoming empty.
    const std::map<juce::String, juce::String> cases {
        { "My Sound.vnpreset", "My Sound" },
        { "a.b.vnpreset", "a.b" },
        { ".vnpreset", ".vnpreset" },
        { "No Extension", "No Extension" },
    };

    ZarvelinOruAudioProcessor processor;

    for (const auto& [fileName, name] : cases)
    {
        ASSERT_TRUE (processor.savePresetFile (userFolder.getChildFile (fileName)));
        EXPECT_EQ (processor.currentPresetName, name);
        // The name inside the file must already be the new one, so the processor has to be renamed
        // before the text is built.
        EXPECT_EQ (juce::XmlDocument::parse (userFolder.getChildFile (fileName))->getStringAttribute ("presetName"), name);
    }
}

TEST_F (PresetFiles, NamesAreEscapedInTheFileAndComeBackUnchanged)
{
    // The bytes c3 a9 are the UTF-8 form of U+00E9. That is 233 in decimal, which is why the file
    // is expected to hold &#233;.
    const juce::String name = juce::CharPointer_UTF8 ("Tom & \"Jerry\" <3> caf\xc3\xa9");
    const auto file = userFolder.getChildFile (name + ".vnpreset");

    ZarvelinOruAudioProcessor saver;
    ASSERT_TRUE (saver.savePresetFile (file));
    const auto text = file.loadFileAsString();

    for (const auto* escaped : { "Tom &amp; &quot;Jerry&quot; &lt;3&gt; caf&#233;" })
        EXPECT_TRUE (text.contains (escaped)) << text;

    ZarvelinOruAudioProcessor opener;
    opener.openPresetFile (file);
    EXPECT_EQ (opener.currentPresetName, name);
}

TEST_F (PresetFiles, ClipboardLineOfAFreshPluginIsExact)
{
    ZarvelinOruAudioProcessor processor;
    juce::String text;
    processor.presetToText (text);

    const juce::String band = "0.8695651888847351", crossover = "0.7403627038002014";
    const juce::StringArray values { "0.0", "0.0", "0.0", band, "0.0", "0.0", "0.0", band, "0.0", "0.0", "0.0", band,
                                     "1.0", "0.0", band, "0.9090909361839294", "0.0", "0.0", "0.0", "0.0", "1.0",
                                     crossover, crossover, "1.0", "1.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0" };
    juce::String expected = "<Zarvi3PresetFile pluginVersion=\"" ZARVELIN_VERSION_TEXT "\" presetName=\"Default\"";

    for (int i = 0; i < numParameters; ++i)
        expected << " " << i << "=\"" << values[i] << "\"";

    expected << "/>";

    EXPECT_EQ (text, expected);
    // The opening tag takes 17 characters, the version attribute 17 without its text, the name
    // attribute 21, the values 374 and the end 2. That makes 431 and leaves 5 for the version
    // text, so a version of another length changes this number.
    EXPECT_EQ (text.length(), 436);
}

TEST_F (PresetFiles, ClipboardTextRoundTripsOnOneLine)
{
    ZarvelinOruAudioProcessor source;
    setValues (source, unusualValues());
    // A line break in the name would split the line if written raw; as &#10; it stays on one line
    // and returns as a line break.
    source.setCurrentPresetName ("two\nlines");

    juce::String text;
    source.presetToText (text);
    EXPECT_EQ (text.indexOfAnyOf ("\r\n"), -1);
    EXPECT_TRUE (text.contains ("presetName=\"two&#10;lines\""));

    ZarvelinOruAudioProcessor target;
    target.parametersChanged = false;
    target.pastePresetText (text);

    EXPECT_EQ (target.currentPresetName, "two\nlines");
    EXPECT_EQ (valuesOf (target), unusualValues());
    EXPECT_TRUE (target.parametersChanged);
}

TEST_F (PresetFiles, PastingAFilesTextWithHeaderAndLineBreaksApplies)
{
    ZarvelinOruAudioProcessor source;
    setValues (source, unusualValues());
    const auto file = userFolder.getChildFile ("Pasted.vnpreset");
    ASSERT_TRUE (source.savePresetFile (file));

    ZarvelinOruAudioProcessor target;
    // The header, the blank line and the CR LF wrapping of a saved file must be accepted by the
    // paste path too.
    target.pastePresetText (file.loadFileAsString());

    EXPECT_EQ (target.currentPresetName, "Pasted");
    EXPECT_EQ (valuesOf (target), unusualValues());
}

TEST_F (PresetFiles, ReaderAcceptsEveryFormAWriterMayHaveUsed)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::String expectedName;
        // Keyed by parameter index.
        std::map<int, float> expectedValues; // every other parameter reads 0
    };

    // In the ten-digit case, 1e2222222222 is beyond any double yet parameter 6 reads 1, the top of
    // the range, and 0.5e-99999999999 falls to 0. Text that is no number also reads 0, and an
    // element without attributes still counts as a preset, with an empty name.
    const Case cases[] {
        { "attributes in another order, extra attributes", presetText ("30=\"0.5\" colour=\"red\" 3=\"0.25\" presetName=\"Shuffled\" pluginVersion=\"3.1.0\""),
          "Shuffled", { { 3, 0.25f }, { 30, 0.5f } } },
        { "single quotes", presetText ("presetName='Quoted' 0='0.75' 20='1'"), "Quoted", { { 0, 0.75f }, { 20, 1.0f } } },
        { "twenty decimals from an early version", presetText ("pluginVersion=\"3.0.001\" presetName=\"Old\" 7=\"0.31999999284744262695\" 12=\"1\""),
          "Old", { { 7, 0.32f }, { 12, 1.0f } } },
        { "exponent form", presetText ("presetName=\"Tiny\" 9=\"9.999999974752427e-7\""), "Tiny", { { 9, 1.0e-6f } } },
        { "exponents of ten digits", presetText ("presetName=\"Huge\" 6=\"1e2222222222\" 8=\"0.5e-99999999999\""), "Huge", { { 6, 1.0f } } },
        { "letter case of the tag", presetText ("presetName=\"Case\" 1=\"0.5\"", "zarvi3PRESETfile"), "Case", { { 1, 0.5f } } },
        { "a value that is no number", presetText ("presetName=\"Letters\" 4=\"abc\" 5=\"0.5\""), "Letters", { { 5, 0.5f } } },
        { "no name and no values", presetText (""), "", {} },
        { "header, line breaks and blanks between attributes",
          "<?xml version=\"1.0\"?>\n<Zarvi3PresetFile\n   presetName = \"Spread\"\r\n\t2=\"0.125\"\n/>\n", "Spread", { { 2, 0.125f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ZarvelinOruAudioProcessor processor;
        // Starting from other values shows that a parameter the text leaves out is set to 0 and
        // does not keep what it had.
        setValues (processor, unusualValues());
        processor.pastePresetText (c.text);

        EXPECT_EQ (processor.currentPresetName, c.expectedName);

        for (int i = 0; i < numParameters; ++i)
        {
            const auto found = c.expectedValues.find (i);
            EXPECT_EQ (processor.getParameter (i), found == c.expectedValues.end() ? 0.0f : found->second) << "parameter " << i;
        }
    }
}

TEST_F (PresetFiles, AnythingButAPresetLeavesTheValuesAloneAndFilesShowTheError)
{
    userFolder.getChildFile ("root.vnpreset").replaceWithText (presetText ("presetName=\"Wrong\" 0=\"0.5\"", "Root"));
    userFolder.getChildFile ("garbage.vnpreset").replaceWithText ("not xml at all <<<");
    userFolder.getChildFile ("empty.vnpreset").create();
    userFolder.getChildFile ("folder.vnpreset").createDirectory();

    // The last name is never created, so it stands for a file that does not exist.
    for (const auto* name : { "root.vnpreset", "garbage.vnpreset", "empty.vnpreset", "folder.vnpreset", "missing.vnpreset" })
    {
        SCOPED_TRACE (name);
        ZarvelinOruAudioProcessor processor;
        setValues (processor, unusualValues());
        const auto file = userFolder.getChildFile (name);

        processor.parametersChanged = false;
        // The paste has to come before the open: a refused open replaces the name, and "Default"
        // could no longer be checked.
        processor.pastePresetText (file.loadFileAsString());
        EXPECT_EQ (processor.currentPresetName, "Default");
        EXPECT_FALSE (processor.parametersChanged);

        processor.openPresetFile (file);
        EXPECT_EQ (processor.currentPresetName, errorName);
        EXPECT_EQ (valuesOf (processor), unusualValues());
        EXPECT_FALSE (processor.parametersChanged);
    }
}

// Files found by fuzzing the plug-in: damaged UTF-8 that made the parser read past the end of its
// text or loop forever (paste-overread.bin holds clipboard bytes), and an entity defined through
// itself that overflowed the parser's stack; a text that ends after "&#x", where the parser's
// reference reading steps past the end. Opened as files, pasted as clipboard text, or a FIFO
// named like a preset, none may hang or change anything.
TEST_F (PresetFiles, DamagedFilesAndTextsNeitherHangNorChangeAnything)
{
    const juce::File data (ZARVELIN_TEST_DATA_FOLDER);
    const juce::File damaged[] { data.getChildFile ("preset-hang.vnpreset"), data.getChildFile ("preset-overread.vnpreset"),
                                 data.getChildFile ("preset-entity-overread.vnpreset") };
    const auto fifo = userFolder.getChildFile ("waiting.vnpreset");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that opened it like an ordinary file would wait forever.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& file : { damaged[0], damaged[1], damaged[2], fifo, data.getChildFile ("preset-recursive-entity.vnpreset") })
    {
        SCOPED_TRACE (file.getFileName());
        ZarvelinOruAudioProcessor processor;
        setValues (processor, unusualValues());
        processor.parametersChanged = false;

        processor.openPresetFile (file);
        EXPECT_EQ (processor.currentPresetName, errorName);
        EXPECT_EQ (valuesOf (processor), unusualValues());
        EXPECT_FALSE (processor.parametersChanged);
    }

    // A whole preset followed by a stray byte: the framework's byte count of the pasted String ends
    // before the stray byte, so a check that trusted it let the parser run past the text.
    const auto strayByte = userFolder.getChildFile ("stray byte.txt");
    // 0x80 is a UTF-8 continuation byte with no lead byte, and 0xD0 is a lead byte followed by
    // 0xFF, which never occurs in UTF-8.
    const std::string strayText = "<Zarvi3PresetFile presetName=\"Stray\" 0=\"0.5\"/>\x80 \xD0\xFF";
    ASSERT_TRUE (strayByte.replaceWithData (strayText.data(), strayText.size()));

    const auto recursiveEntity = userFolder.getChildFile ("recursive entity.txt");
    // Entity a expands to "1" followed by itself, so its expansion has no end.
    ASSERT_TRUE (recursiveEntity.replaceWithText ("<!DOCTYPE Zarvi3PresetFile [<!ENTITY a \"1&a;\">]>"
                                                  + presetText ("presetName=\"&a;\" 0=\"0.5\"")));

    // The FIFO is left out of this round because the test itself reads each file to get the text
    // to paste.
    for (const auto& file : { damaged[0], damaged[1], damaged[2], data.getChildFile ("paste-overread.bin"), strayByte,
                              recursiveEntity })
    {
        SCOPED_TRACE ("pasted " + file.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        ZarvelinOruAudioProcessor processor;
        setValues (processor, unusualValues());
        processor.parametersChanged = false;

        // The byte count is passed along because the block need not end in a zero.
        processor.pastePresetText (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
        EXPECT_EQ (processor.currentPresetName, "Default");
        EXPECT_EQ (valuesOf (processor), unusualValues());
        EXPECT_FALSE (processor.parametersChanged);
    }
}

TEST_F (PresetFiles, ApplyingTellsTheHostEveryValueUnlimitedAndSavingTellsItNothing)
{
    ZarvelinOruAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    // 1.5 and -0.25 lie outside the range on purpose: the host must receive them as written,
    // although getParameter limits what it returns, as the reader test shows.
    processor.pastePresetText (presetText ("presetName=\"Wide\" 0=\"1.5\" 1=\"-0.25\" 2=\"0.5\""));

    // Parameters missing from the text are reported too, each once and in index order. The check
    // stops the test on a mismatch because the lines below index into the list.
    ASSERT_EQ (host.parameterChanges.size(), (size_t) numParameters);

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (host.parameterChanges[(size_t) i].first, i);

    EXPECT_EQ (host.parameterChanges[0].second, 1.5f);
    EXPECT_EQ (host.parameterChanges[1].second, -0.25f);
    EXPECT_EQ (host.parameterChanges[2].second, 0.5f);
    EXPECT_EQ (host.displayUpdates, 1);

    host.parameterChanges.clear();
    host.displayUpdates = 0;
    juce::String text;
    processor.presetToText (text);
    processor.savePresetFile (userFolder.getChildFile ("Quiet.vnpreset"));

    EXPECT_TRUE (host.parameterChanges.empty());
    EXPECT_EQ (host.displayUpdates, 0);
    // The listener is declared after the processor and so destroyed before it; removing it keeps
    // the processor from holding a dangling pointer.
    processor.removeListener (&host);
}

TEST_F (PresetFiles, FailedSaveReturnsFalseKeepsTheOldFileAndStillRenames)
{
    ZarvelinOruAudioProcessor processor;
    const auto existing = userFolder.getChildFile ("Existing.vnpreset");
    ASSERT_TRUE (processor.savePresetFile (existing));
    juce::MemoryBlock before;
    existing.loadFileAsData (before);

    setValues (processor, unusualValues());

    {
        // The XML header and blank line alone take 42 bytes, so a whole preset cannot fit in 64.
        // The braces lift the limit before the checks that follow.
        const ScopedFileSizeLimit diskFull (64);
        // With a different name set first, finding "Existing" afterwards proves that the failed
        // save itself did the renaming.
        processor.setCurrentPresetName ("Something Else");
        EXPECT_FALSE (processor.savePresetFile (existing));
    }

    EXPECT_EQ (processor.currentPresetName, "Existing");
    juce::MemoryBlock after;
    existing.loadFileAsData (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file left behind";

    // The parent folder does not exist and saving must not create it; the name changes all the
    // same.
    const auto inMissingFolder = userFolder.getChildFile ("missing/New Name.vnpreset");
    EXPECT_FALSE (processor.savePresetFile (inMissingFolder));
    EXPECT_EQ (processor.currentPresetName, "New Name");
    EXPECT_FALSE (inMissingFolder.exists());
}

TEST_F (PresetFiles, StartupPresetIsOpenedWhenItIsAFile)
{
    struct Case
    {
        const char* what;
        // Puts the startup file, or whatever takes its place, at the given path.
        std::function<void (const juce::File&)> prepare;
        juce::String expectedName;
        bool expectDefaults;
    };

    const auto validPreset = presetText ("presetName=\"My Start\" 0=\"0.5\" 20=\"0.25\"");

    const Case cases[] {
        { "valid file", [&] (const juce::File& f) { f.replaceWithText (validPreset); }, "My Start", false },
        { "invalid file", [] (const juce::File& f) { f.replaceWithText ("<Root/>"); }, errorName, true },
        { "folder of that name", [] (const juce::File& f) { f.createDirectory(); }, "Default", true },
        { "text ending in a reference",
          [] (const juce::File& f) { juce::File (ZARVELIN_TEST_DATA_FOLDER).getChildFile ("preset-entity-overread.vnpreset").copyFileTo (f); },
          errorName, true },
    };

    // Taken before a startup preset has been written, so these are the built-in defaults.
    std::vector<float> defaults;
    {
        ZarvelinOruAudioProcessor fresh;
        defaults = valuesOf (fresh);
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto startup = presetFolder.getChildFile ("User/Default.vnpreset");
        // Also removes a folder, which one of the cases leaves at this path.
        startup.deleteRecursively();
        c.prepare (startup);

        // The startup preset is read during construction, so the file has to be in place by now. A
        // folder of that name counts as no preset and keeps "Default", while an unreadable file
        // shows the error name.
        ZarvelinOruAudioProcessor processor;
        EXPECT_EQ (processor.currentPresetName, c.expectedName);

        if (c.expectDefaults)
        {
            EXPECT_EQ (valuesOf (processor), defaults);
        }
        else
        {
            EXPECT_EQ (processor.getParameter (0), 0.5f);
            EXPECT_EQ (processor.getParameter (20), 0.25f);
            // Not named in the preset, so it reads 0 and not its default of about 0.87.
            EXPECT_EQ (processor.getParameter (3), 0.0f);
        }
    }
}
