/*
 * Checks the embedded preset archive, its installation into a folder and the processor's start-up
 * against one another. The archive tests pin the zip's order, dates, XML layout and marker values;
 * the install tests then take the same zip as the expected result and compare the files on disk
 * with it byte for byte. Control hangs on the marker preset: anything at its path stops an
 * installation, and its absence starts a full one that overwrites archive files. Install tests
 * pass a temporary folder directly, while start-up tests steer the processor through environment
 * variables that must be set before it is built. The last test runs this executable again as eight
 * child processes on one shared folder.
 */
#include "core/FactoryPresets.h"
#include "core/ZarvelinOruAudioProcessor.h"
#include "preset_test_support.h"
#include "processor_test_support.h"

#include "FactoryPresetData.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using preset_test::ScopedConfigHome;
using preset_test::ScopedEnvironmentVariable;
using preset_test::ScopedFileSizeLimit;
using preset_test::TemporaryFolder;

namespace
{
// Serves both as the entry name in the zip and as a path below the preset folder, so it keeps the
// zip's forward slash and exact spelling.
const char* const markerPath = "Factory/00 - Clean Init.vnpreset";

// The order of this list and the two designer lists is part of the check: the archive test walks
// them in step with the zip entries, so sorting or inserting a title shifts every later
// comparison.
const std::vector<const char*> factoryTitles {
    "00 - Clean Init", "01 - Mild Tubey Warmth", "02 - Bus Glue", "03 - Ringbass", "04 - Half An Octave",
    "05 - Wavy Rage", "06 - Chunky Rage", "07 - Midshipman", "08 - Loop Warmer", "09 - Add A Wash",
    "10 - A Little Shifty", "11 - Instant Jeep Beat", "12 - Headhunter", "13 - Sticky Saturation",
    "14 - This And That", "15 - FuzzPlusPlusPlus", "16 - Electric Company", "17 - Fries With That",
    "18 - Nicely Pegged", "19 - SuperSat", "20 - Waffle Stomper",
};

const std::vector<const char*> firstDesignerTitles {
    "Boom Kick", "Coffee Can Snare", "DI Guitar Helper", "Make Snares Better", "Megaphone Vox",
    "METAAAAAAAAAL!", "Mosquito War", "OMG BEST VOCAL EVER", "Sorry I Broke Your Snare", "Spring!",
    "Violent Guitar", "Yavin Communication", "Your Bass Sucks",
};

// The order ignores case, with "careful its a scratch" between "Blended Dirt" and "Geek Glitches";
// a case-sensitive sort would move it to the end of the list and break the match with the archive.
const std::vector<const char*> secondDesignerTitles {
    "A Broken Rooftop", "Angry old Drums", "Blended Dirt", "careful its a scratch", "Geek Glitches",
    "Grinding Mids", "Hard Face Crack", "Hollow Tin Pipes", "last radio on earth", "Low Muddy Bottom Blends",
    "Mix Room Romper", "Mixing the power in", "Punch For Punch", "Shoving Lead", "So Much on the Board",
    "Stupid Robot Ass", "Support the Ugly", "The Old Gutter",
};

// The install marker's normalised values by parameter index.
const std::array<float, 31> cleanInitValues {
    1.0f, 0.0f, 0.0f, 0.87f, 1.0f, 0.0f, 0.0f, 0.87f, 1.0f, 0.0f, 0.0f, 0.87f, 1.0f, 0.0f, 0.86f, 0.905f,
    0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.58239448f, 0.72598165f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
};

// The stream reads the embedded bytes in place (false: no copy), and the zip object deletes the
// stream (true). Each caller gets an archive of its own and shares no read position with others.
std::unique_ptr<juce::ZipFile> openFactoryArchive()
{
    return std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (FactoryPresetData::FactoryPresets_zip,
                                                                         (size_t) FactoryPresetData::FactoryPresets_zipSize,
                                                                         false),
                                            true);
}

// Returns the entry's unpacked content. The index must belong to an existing entry, and the stream
// handed out by the archive is the caller's to delete, hence the unique_ptr.
juce::MemoryBlock entryBytes (juce::ZipFile& archive, int index)
{
    juce::MemoryBlock bytes;
    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (index));
    stream->readIntoMemoryBlock (bytes);
    return bytes;
}

// Walks all levels and sorts by case, so results can be compared with a fixed list whatever order
// the file system returns. Hidden files are included unless the caller passes a flag against them,
// which is how leftover temporary files come to light.
juce::StringArray relativePathsBelow (const juce::File& folder, int whatToLookFor)
{
    juce::StringArray paths;

    for (const auto& file : folder.findChildFiles (whatToLookFor, true))
        paths.add (file.getRelativePathFrom (folder));

    paths.sort (false);
    return paths;
}

// Unlike relativePathsBelow it stays on the top level and returns bare names.
juce::StringArray namesIn (const juce::File& folder, int whatToLookFor)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (whatToLookFor, false))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}

// The archive's file entries that are missing in the folder or differ from it byte for byte.
juce::StringArray filesDifferingFromArchive (const juce::File& presetFolder)
{
    juce::StringArray differing;
    auto archive = openFactoryArchive();

    // The loop runs over the archive, not the folder, so extra files on disk go unnoticed. Tests
    // that must rule them out also count the files.
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto path = archive->getEntry (i)->filename;

        // An entry ending in a slash is a folder and has no bytes to compare.
        if (path.endsWithChar ('/'))
            continue;

        juce::MemoryBlock onDisk;

        // The load comes first: a file that is missing or unreadable is listed without unpacking
        // its entry.
        if (! presetFolder.getChildFile (path).loadFileAsData (onDisk) || onDisk != entryBytes (*archive, i))
            differing.add (path);
    }

    return differing;
}

class FactoryInstall : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    // Built from the member above, so the two must stay in this order. The folder itself does not
    // exist yet when a test begins, and each test gets a new one.
    const juce::File presetFolder = temporary.folder.getChildFile ("Audio Vantorel/Zarvelin3");

    juce::File inFolder (const char* path) const { return presetFolder.getChildFile (path); }
};
} // namespace

TEST (FactoryArchive, HoldsTwoDesignerFoldersThenFactoryThenUserInOrder)
{
    auto archive = openFactoryArchive();
    // Two folder entries plus 13, 18, 21 and 1 presets make 55. A fatal check, because the steps
    // below read entries by running index.
    ASSERT_EQ (archive->getNumEntries(), 55);

    int index = 0;
    juce::StringArray designerFolders;

    for (const auto* titles : { &firstDesignerTitles, &secondDesignerTitles })
    {
        // Each designer block opens with its folder entry; index then points at the first preset,
        // which is why the size check below looks at index - 1.
        const auto folderEntry = archive->getEntry (index++)->filename;
        ASSERT_TRUE (folderEntry.startsWith ("Designer/") && folderEntry.endsWithChar ('/')) << folderEntry;
        // "Designer/" is 9 characters long, so the first slash after it must also be the last
        // character. "Designer/Abc/" has length 13 and its slash at 3 = 13 - 10; "Designer/A/B/"
        // also has length 13 but its slash at 1, and fails.
        EXPECT_EQ (folderEntry.substring (9).indexOfChar ('/'), folderEntry.length() - 10) << "one folder level";
        EXPECT_EQ (archive->getEntry (index - 1)->uncompressedSize, 0);
        designerFolders.add (folderEntry);

        for (const auto* title : *titles)
            EXPECT_EQ (archive->getEntry (index++)->filename, folderEntry + title + ".vnpreset");
    }

    EXPECT_NE (designerFolders[0], designerFolders[1]);

    for (const auto* title : factoryTitles)
        EXPECT_EQ (archive->getEntry (index++)->filename, juce::String ("Factory/") + title + ".vnpreset");

    EXPECT_EQ (archive->getEntry (index++)->filename, "User/Subtle Toast.vnpreset");

    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto date = archive->getEntry (i)->fileTime;
        EXPECT_EQ (date.getYear(), 2017);
        // JUCE counts months from 0, hence 5. The day bounds below are inclusive.
        EXPECT_EQ (date.getMonth(), 5) << "June";
        EXPECT_GE (date.getDayOfMonth(), 22);
        EXPECT_LE (date.getDayOfMonth(), 26);
    }
}

TEST (FactoryArchive, EveryPresetIsAPresetFileAsTheWriterLaysItOut)
{
    auto archive = openFactoryArchive();
    std::map<juce::String, int> versions;

    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto path = archive->getEntry (i)->filename;

        if (path.endsWithChar ('/'))
            continue;

        SCOPED_TRACE (path);
        const auto text = entryBytes (*archive, i).toString();
        const auto element = juce::XmlDocument::parse (text);
        ASSERT_NE (element, nullptr);
        ASSERT_EQ (element->getTagName(), "Zarvi3PresetFile");
        // 31 parameters plus pluginVersion and presetName.
        ASSERT_EQ (element->getNumAttributes(), 33);

        ++versions[element->getStringAttribute ("pluginVersion")];

        const auto title = path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        // The marker is the one preset whose stored name differs from its file name: the file says
        // 00, the attribute 01. For the others the name without folder and extension must match.
        EXPECT_EQ (element->getStringAttribute ("presetName"), path == markerPath ? "01 - Clean Init" : title);

        for (int index = 0; index < 31; ++index)
        {
            // Parameters sit at attribute positions 2 to 32 under the names "0" to "30", which
            // leaves the first two positions to the version and the name.
            ASSERT_EQ (element->getAttributeName (index + 2), juce::String (index));
            // The default of -1.0 lies outside the valid range, so an absent value cannot pass as
            // a 0.
            const auto value = element->getDoubleAttribute (juce::String (index), -1.0);
            EXPECT_GE (value, 0.0) << "parameter " << index;
            EXPECT_LE (value, 1.0) << "parameter " << index;
        }

        // A round trip: writing the parsed element with these settings must give back the exact
        // text. Wrap length, CRLF line ends, encoding name and number spelling are all part of the
        // layout, so a change in any of them shows here.
        juce::XmlElement::TextFormat fileFormat;
        fileFormat.lineWrapLength = 60;
        fileFormat.newLineChars = "\r\n";
        fileFormat.customEncoding = "UTF-8";
        EXPECT_EQ (element->toString (fileFormat), text);
    }

    // 31 + 22 = 53 covers all the presets, so a file with a third version string would make one of
    // the counts fall short.
    EXPECT_EQ (versions["3.0.001"], 31);
    EXPECT_EQ (versions["3.0.002"], 22);
}

TEST (FactoryArchive, MarkerPresetHoldsTheCleanInitValues)
{
    auto archive = openFactoryArchive();
    // The lookup gives -1 for an absent name; the fatal check stops before that reaches
    // entryBytes.
    const auto index = archive->getIndexOfFileName (markerPath);
    ASSERT_GE (index, 0);

    const auto element = juce::XmlDocument::parse (entryBytes (*archive, index).toString());
    ASSERT_NE (element, nullptr);

    // The cast to float is needed for the exact comparison: the text holds the float's expansion,
    // 0.870000004..., which as a double is not 0.87 but rounds back to the very same float.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ ((float) element->getDoubleAttribute (juce::String (i)), cleanInitValues[(size_t) i]) << "parameter " << i;

    // Values carry the full decimal expansion of the float.
    EXPECT_EQ (element->getStringAttribute ("3"), "0.87000000476837158203");
}

TEST_F (FactoryInstall, EmptyFolderGetsDesignerFactoryAndUserTrees)
{
    installFactoryPresetsIfMissing (presetFolder);

    // Hidden entries are passed over at the top level here; the file count at the end includes
    // them.
    EXPECT_EQ (namesIn (presetFolder, juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
               juce::StringArray ("Designer", "Factory", "User"));

    const auto designers = presetFolder.getChildFile ("Designer").findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (designers.size(), 2);
    // A multiset compares the two counts without relying on the order in which the folders are
    // found, and would keep both if they were equal.
    std::multiset<int> designerCounts;

    for (const auto& designer : designers)
        designerCounts.insert (designer.getNumberOfChildFiles (juce::File::findFiles, "*.vnpreset"));

    EXPECT_EQ (designerCounts, (std::multiset<int> { 13, 18 }));
    EXPECT_EQ (inFolder ("Factory").getNumberOfChildFiles (juce::File::findFiles, "*.vnpreset"), 21);
    EXPECT_EQ (namesIn (inFolder ("User"), juce::File::findFiles), juce::StringArray ("Subtle Toast.vnpreset"));
    EXPECT_FALSE (inFolder ("__MACOSX").exists());

    // The two checks complete each other: the first finds missing or altered files, the count
    // finds surplus ones.
    EXPECT_EQ (filesDifferingFromArchive (presetFolder), juce::StringArray());
    EXPECT_EQ (relativePathsBelow (presetFolder, juce::File::findFiles).size(), 53) << "no temporary files left";
}

TEST_F (FactoryInstall, InstalledFilesCarryTheEntryDateAsTheirTimes)
{
    installFactoryPresetsIfMissing (presetFolder);
    auto archive = openFactoryArchive();

    // Checked before anything reads the files, which could move their access times.
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto& entry = *archive->getEntry (i);

        if (entry.filename.endsWithChar ('/'))
            continue;

        SCOPED_TRACE (entry.filename);
        const auto file = presetFolder.getChildFile (entry.filename);
        // The times are compared exactly, so the installer has to set both of them after its last
        // write to the file.
        EXPECT_EQ (file.getLastModificationTime(), entry.fileTime);
        EXPECT_EQ (file.getLastAccessTime(), entry.fileTime);
    }
}

TEST_F (FactoryInstall, MarkerFileOrFolderStopsEveryWrite)
{
    for (const bool markerIsFolder : { false, true })
    {
        SCOPED_TRACE (markerIsFolder ? "marker folder" : "marker file");
        // Both passes share one folder, so the marker of the first has to go before the second can
        // put a folder in its place.
        inFolder ("Factory").deleteRecursively();
        inFolder ("Factory").createDirectory();

        if (markerIsFolder)
            inFolder (markerPath).createDirectory();
        else
            inFolder (markerPath).replaceWithText ("mine");

        installFactoryPresetsIfMissing (presetFolder);

        // The list is complete: with the marker present not even empty Designer or User folders
        // may appear.
        EXPECT_EQ (relativePathsBelow (presetFolder, juce::File::findFilesAndDirectories),
                   juce::StringArray ("Factory", "Factory/00 - Clean Init.vnpreset"));
        // The marker must keep its kind; a folder at that path counts as present and is not
        // replaced by the preset.
        EXPECT_EQ (markerIsFolder, inFolder (markerPath).isDirectory());
    }
}

TEST_F (FactoryInstall, DeletedMarkerRestoresTheArchiveAndLeavesOtherFilesAlone)
{
    installFactoryPresetsIfMissing (presetFolder);
    inFolder ("Factory/05 - Wavy Rage.vnpreset").replaceWithText ("edited by the user");
    inFolder ("User/Mine.vnpreset").replaceWithText ("the user's own");
    inFolder ("Factory/07 - Midshipman.vnpreset").deleteFile();

    // With the marker in place this call changes nothing: the edited preset stays edited and the
    // deleted one stays away.
    installFactoryPresetsIfMissing (presetFolder);
    EXPECT_EQ (inFolder ("Factory/05 - Wavy Rage.vnpreset").loadFileAsString(), "edited by the user")
        << "nothing is updated while the marker exists";
    EXPECT_FALSE (inFolder ("Factory/07 - Midshipman.vnpreset").exists());

    // Removing the marker asks for a full installation. It brings back 07, overwrites the edit in
    // 05, and leaves "Mine" alone because the archive has no entry of that name.
    inFolder (markerPath).deleteFile();
    installFactoryPresetsIfMissing (presetFolder);

    EXPECT_EQ (filesDifferingFromArchive (presetFolder), juce::StringArray());
    EXPECT_EQ (inFolder ("User/Mine.vnpreset").loadFileAsString(), "the user's own");
}

TEST_F (FactoryInstall, MacResourceFolderIsRemovedOnlyByAnInstallation)
{
    installFactoryPresetsIfMissing (presetFolder);
    inFolder ("__MACOSX/Factory").createDirectory();
    inFolder ("__MACOSX/Factory/._00 - Clean Init.vnpreset").replaceWithText ("resource fork");

    // The marker exists, so the call returns without tidying up; the removal belongs to the
    // installation and not to every start.
    installFactoryPresetsIfMissing (presetFolder);
    EXPECT_TRUE (inFolder ("__MACOSX/Factory/._00 - Clean Init.vnpreset").existsAsFile());

    inFolder (markerPath).deleteFile();
    installFactoryPresetsIfMissing (presetFolder);
    EXPECT_FALSE (inFolder ("__MACOSX").exists());
    EXPECT_TRUE (inFolder (markerPath).existsAsFile());
}

// Names that are not UTF-8 go with the folder; a link in it is removed, what it points to stays.
TEST_F (FactoryInstall, MacResourceFolderGoesWholeWithoutFollowingLinks)
{
    // Placed beside the preset folder, outside the tree that gets removed but still inside the
    // test's temporary folder.
    const auto outside = temporary.folder.getChildFile ("outside.vnpreset");
    ASSERT_TRUE (outside.replaceWithText ("the user's own"));
    ASSERT_TRUE (inFolder ("__MACOSX").createDirectory());
    // The names below are raw bytes that are not valid UTF-8, so they are created through POSIX
    // calls relative to this descriptor and not through juce::File.
    const auto fd = ::open (inFolder ("__MACOSX").getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE (fd, 0);
    ASSERT_EQ (::mkdirat (fd, "Fork\xFF", 0755), 0);
    // The first name lies in a folder that is itself not UTF-8 and ends in two bytes of a
    // three-byte sequence; the second starts with an overlong zero after its prefix. O_EXCL makes
    // sure each file is newly created, so neither name can silently fall together with another.
    for (const char* name : { "Fork\xFF/._x\xE2\x82", "._\xC0\x80 an overlong zero and enough after it" })
    {
        const auto file = ::openat (fd, name, O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE (file, 0) << name;
        ::close (file);
    }

    // A removal that followed this link would delete the file outside, which the content check
    // below would catch.
    ASSERT_EQ (::symlinkat (outside.getFullPathName().toRawUTF8(), fd, "link\xFF"), 0);
    ::close (fd);

    // No marker has been written yet, so this first call is an installation and includes the
    // removal of the resource folder.
    installFactoryPresetsIfMissing (presetFolder);

    EXPECT_FALSE (juce::File (inFolder ("__MACOSX").getFullPathName()).exists());
    EXPECT_EQ (outside.loadFileAsString(), "the user's own");
    EXPECT_TRUE (inFolder (markerPath).existsAsFile());
}

TEST_F (FactoryInstall, FirstEntryThatCannotBeWrittenEndsTheUnpackingAndTheNextStartRetries)
{
    presetFolder.createDirectory();
    // The archive begins with a designer folder, so a plain file of that name blocks the very
    // first entry.
    inFolder ("Designer").replaceWithText ("a file where the designer folders belong");

    installFactoryPresetsIfMissing (presetFolder);
    // Nothing after the failed entry may be written. Above all the marker must be missing, since
    // its absence is what makes the next call try again.
    EXPECT_EQ (relativePathsBelow (presetFolder, juce::File::findFilesAndDirectories), juce::StringArray ("Designer"));

    inFolder ("Designer").deleteFile();
    installFactoryPresetsIfMissing (presetFolder);
    EXPECT_EQ (filesDifferingFromArchive (presetFolder), juce::StringArray());
}

TEST_F (FactoryInstall, WritesThatStopShortLeaveNoTruncatedPreset)
{
    {
        // The limit has to end with this block, or the second installation below would fail as
        // well.
        const ScopedFileSizeLimit diskFull (100);
        installFactoryPresetsIfMissing (presetFolder);
    }

    // Only files are compared, so empty folders may remain. Hidden files count too, so a partly
    // written temporary file would fail the test.
    EXPECT_EQ (relativePathsBelow (presetFolder, juce::File::findFiles), juce::StringArray());

    installFactoryPresetsIfMissing (presetFolder);
    EXPECT_EQ (filesDifferingFromArchive (presetFolder), juce::StringArray());
}

TEST (PresetFolder, LiesInTheConfigurationFolderNamedByTheEnvironment)
{
    // Determined before any case changes the variable, so all cases share one expectation.
    const auto fallback = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Audio Vantorel/Zarvelin3");

    struct Case
    {
        std::optional<std::string> configHome;
        juce::File expected;
    };

    // Only an absolute path in valid UTF-8 is taken. The others fall back: a relative path, a lone
    // lead byte at the end, an overlong zero in the middle, a variable set to nothing and one not
    // set at all.
    const Case cases[] {
        { std::string ("/srv/config"), juce::File ("/srv/config/Audio Vantorel/Zarvelin3") },
        { std::string ("relative/config"), fallback },
        { std::string ("/srv/caf\xE9"), fallback },
        { std::string ("/srv/\xC0\x80/config"), fallback },
        { std::string(), fallback },
        { std::nullopt, fallback },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.configHome.value_or ("(unset)"));
        ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ (getPresetFolder(), c.expected);
    }
}

// A configuration folder whose name is not UTF-8 crashed every start-up: the framework's paths
// read past a truncated sequence and climbed to "parents" without end. It is ignored like a
// relative one: the instance uses the home folder's configuration folder and plays.
TEST (ProcessorStartup, ConfigurationFolderThatIsNotUtf8IsIgnoredAndTheInstancePlays)
{
    TemporaryFolder home;
    // With the invalid folder ignored, the processor installs below the home folder, so HOME is
    // redirected as well to keep the test out of the real one.
    ScopedEnvironmentVariable homeVariable ("HOME", home.folder.getFullPathName().toStdString());
    const auto fallback = ScopedConfigHome::presetFolderIn (home.folder.getChildFile (".config"));

    // The malformed bytes stand in the middle of the path, at its very end, and as a name made up
    // of overlong pairs. The home folder is shared by the three passes, so the first one installs
    // and the later ones find the marker.
    for (const char* name : { "caf\xE9/config", "caf\xE9", "\xC1\x81\xC1\x81/config" })
    {
        SCOPED_TRACE (name);
        ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", home.folder.getFullPathName().toStdString() + "/" + name);
        ZarvelinOruAudioProcessor processor;
        EXPECT_EQ (processor.presetFolder, fallback);
        EXPECT_TRUE (fallback.getChildFile (markerPath).existsAsFile());

        ASSERT_TRUE (processor_test::prepare (processor, 2, 2, 48000.0));
        auto signal = processor_test::testSignal (2, 512, 48000.0);
        processor_test::process (processor, signal);
        // A level above zero rules out silence; the loop below then checks each of the 2 * 512
        // samples, since a NaN does not show reliably in a magnitude.
        EXPECT_GT (signal.getMagnitude (0, 512), 0.0f);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (signal.getSample (channel, i)));
    }
}

// Run on its own it checks one start-up in a folder of its own; the concurrency test below runs it
// in several processes at once on one shared folder, started at the same moment.
TEST (ProcessorStartup, InstallsTheFactoryPresetsIntoTheConfigurationFolder)
{
    TemporaryFolder own;
    const auto shared = juce::SystemStats::getEnvironmentVariable ("ZARVELIN_SHARED_CONFIG_HOME", {});
    const auto configHome = shared.isNotEmpty() ? juce::File (shared) : own.folder;
    // Without the variable the value is 0, the loop below ends at once and the test starts without
    // waiting.
    const auto startAt = juce::SystemStats::getEnvironmentVariable ("ZARVELIN_START_AT_MS", "0").getLargeIntValue();

    while (juce::Time::currentTimeMillis() < startAt)
        juce::Thread::sleep (1);

    // Must come before the processor, which looks up its preset folder while it is being built.
    ScopedConfigHome redirect (configHome);
    ZarvelinOruAudioProcessor processor;

    EXPECT_EQ (processor.presetFolder, ScopedConfigHome::presetFolderIn (configHome));
    EXPECT_TRUE (processor.presetFolder.getChildFile (markerPath).existsAsFile());
}

TEST (ProcessorStartup, EightProcessesStartingTogetherLeaveEveryFileComplete)
{
    TemporaryFolder shared;
    const ScopedEnvironmentVariable sharedHome ("ZARVELIN_SHARED_CONFIG_HOME", shared.folder.getFullPathName().toStdString());
    // Both variables are set before the children start, so they inherit them. The extra 1000 ms
    // let all eight get going and wait for the same moment; a child that takes longer just starts
    // without a wait.
    const ScopedEnvironmentVariable startAt ("ZARVELIN_START_AT_MS", std::to_string (juce::Time::currentTimeMillis() + 1000));

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    std::vector<std::unique_ptr<juce::ChildProcess>> children;

    for (int i = 0; i < 8; ++i)
    {
        children.push_back (std::make_unique<juce::ChildProcess>());
        // The filter limits a child to the single start-up test. Without it each child would run
        // this test too and start eight more.
        ASSERT_TRUE (children.back()->start (juce::StringArray (self, "--gtest_filter=ProcessorStartup.InstallsTheFactoryPresetsIntoTheConfigurationFolder")));
    }

    for (auto& child : children)
    {
        // Reading comes before waiting: it drains the pipe until the child closes it, so a child
        // with much output cannot block on a full one. The exit code is 0 only if the child's test
        // passed, and its output is shown otherwise.
        const auto output = child->readAllProcessOutput();
        ASSERT_TRUE (child->waitForProcessToFinish (60000));
        EXPECT_EQ (child->getExitCode(), 0u) << output;
    }

    const auto presetFolder = ScopedConfigHome::presetFolderIn (shared.folder);
    // Looked at only after all eight have ended, so no temporary file of a running installation
    // can be counted.
    EXPECT_EQ (filesDifferingFromArchive (presetFolder), juce::StringArray());
    EXPECT_EQ (relativePathsBelow (presetFolder, juce::File::findFiles).size(), 53) << "no temporary files left";
}
