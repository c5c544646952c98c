// Import of presets and zip archives, export of folders and single presets, through the dialog
// seam on real files; archives made to escape their folder.

#include "browser_test_support.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace
{
using browser_test::BrowserFixture;
using browser_test::writePreset;

// The values serve as indices into the panel's menuButtons as well as arguments to clickMenu, so
// they have to follow the order of the buttons.
enum { importItem = 2, exportItem = 3 };
// What dialogs.flagsSeen is expected to hold: the first value for an import dialog,
// openFolderFlags for an export. Comparing the whole vector also checks how many dialogs were
// opened.
constexpr int openFileFlags = 5;
constexpr int openFolderFlags = 9;

// The stored path goes into the archive as given, so it may be absolute or climb with "..". The
// text is stored as UTF-8.
struct Entry
{
    juce::String storedPath;
    juce::String text;
};

// An archive holding the given entries, in order.
void writeArchive (const juce::File& archive, const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;

    // The builder owns each stream and reads it only in writeToStream. The true makes the stream
    // keep its own copy of the bytes. Level 9 deflates the entries, so these imports cover
    // compressed data, while writeRawArchive covers stored data.
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.text.toRawUTF8(), e.text.getNumBytesAsUTF8(), true), 9,
                          e.storedPath, juce::Time::getCurrentTime());

    // A FileOutputStream on an existing file starts at its end. Tests write the same archive name
    // in a loop, so without the deletion the new archive would be appended to the old one.
    archive.deleteFile();
    juce::FileOutputStream out (archive);
    // A failed ASSERT leaves only this helper, not the calling test. It also needs a function
    // returning void, which is why the writers report nothing to their callers.
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (builder.writeToStream (out, nullptr));
}

// The attribute named 20 is what the tests read back through getParameter (20). The name is put in
// without XML escaping, so it must not hold quotes, ampersands or angle brackets.
juce::String presetText (const juce::String& name)
{
    return "<Zarvi3PresetFile pluginVersion=\"3.1.0\" presetName=\"" + name + "\" 20=\"0.5\"/>";
}

// Every file and folder below folder, by relative path, sorted.
std::set<juce::String> contentsOf (const juce::File& folder)
{
    std::set<juce::String> paths;

    // Links are listed but not entered, so a link that leads back up cannot make the walk endless.
    // The slash after a folder tells an empty folder from a file of the same name. A folder that
    // does not exist gives an empty set.
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        paths.insert (f.getRelativePathFrom (folder) + (f.isDirectory() ? "/" : ""));

    return paths;
}

// Names come in directory order. A file that is absent or no archive also gives an empty list, so
// a test expecting no entries has to check first that the archive exists.
std::vector<juce::String> entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    std::vector<juce::String> names;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.push_back (zip.getEntry (i)->filename);

    return names;
}

// Compression method of every local header, read from the archive's bytes.
std::vector<int> compressionMethods (const juce::File& archive)
{
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    std::vector<int> methods;

    // The bound is written as i + 10 < size because size - 10 would wrap round for a file shorter
    // than ten bytes. It keeps data[i + 9] in range.
    for (size_t i = 0; i + 10 < bytes.getSize(); ++i)
        if (data[i] == 'P' && data[i + 1] == 'K' && data[i + 2] == 3 && data[i + 3] == 4)
            methods.push_back (data[i + 8] | (data[i + 9] << 8));

    return methods;
}

// Unlike Entry, this holds plain bytes, so a name need not be valid UTF-8 and nothing is converted
// on the way. The name is passed on as a C string and so ends at its first zero byte.
struct RawEntry
{
    std::string name;
    std::string bytes;
};

// An archive of stored entries with exactly these name bytes, written by libzip (zip64 when it
// holds more than 65,535 entries).
void writeRawArchive (const juce::File& archive, const std::vector<RawEntry>& entries)
{
    int error = 0;
    archive.deleteFile();
    zip_t* zip = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE (zip, nullptr);

    for (const auto& e : entries)
    {
        // The last argument 0 means that libzip neither copies nor frees the bytes. It reads them
        // only in zip_close, so entries must stay alive and unchanged until then.
        auto* source = zip_source_buffer (zip, e.bytes.data(), e.bytes.size(), 0);
        const auto index = zip_file_add (zip, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE (index, 0) << e.name;
        // Without this libzip would deflate what gets smaller by it. The corruption test relies on
        // stored data when it changes the sizes and the method in the directory.
        zip_set_file_compression (zip, (zip_uint64_t) index, ZIP_CM_STORE, 0);
    }

    // The archive is written only here. Until zip_close succeeds, the calls above have merely
    // queued their entries.
    ASSERT_EQ (zip_close (zip), 0);
}

// Entry names and contents as libzip reads them, every entry inflated to its end (CRC checked);
// names of entries that fail are marked "<damaged>".
std::vector<RawEntry> readRawArchive (const juce::File& archive)
{
    int error = 0;
    // The consistency check makes the open fail when local headers and directory disagree. The
    // result is then empty, which a caller comparing names sees as a difference.
    zip_t* zip = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    std::vector<RawEntry> entries;

    if (zip == nullptr)
        return entries;

    for (zip_int64_t i = 0; i < zip_get_num_entries (zip, 0); ++i)
    {
        RawEntry e { zip_get_name (zip, (zip_uint64_t) i, ZIP_FL_ENC_RAW), {} };
        zip_file_t* file = zip_fopen_index (zip, (zip_uint64_t) i, 0);
        char buffer[4096];
        // n ends as 0 when the entry was read to its end and as a negative number when it could
        // not be opened or a read failed. Only the negative case renames the entry, so a damaged
        // one is still counted.
        zip_int64_t n = file == nullptr ? -1 : 0;

        while (file != nullptr && (n = zip_fread (file, buffer, sizeof buffer)) > 0)
            e.bytes.append (buffer, (size_t) n);

        if (file != nullptr)
            zip_fclose (file);

        if (n < 0)
            e.name = "<damaged>";

        entries.push_back (e);
    }

    // Closes the archive without writing anything, which is all a read-only handle needs.
    zip_discard (zip);
    return entries;
}

// The same text as presetText, as bytes, so that size() is the length in the archive or on disk,
// also for names outside ASCII.
std::string rawPresetText (const std::string& name)
{
    return presetText (juce::String::fromUTF8 (name.data(), (int) name.size())).toStdString();
}

// Opens the FIFO for writing after a while, so that a reader blocked on it would go on and the
// test end; how long the call under test took tells whether it waited.
class FifoUnblocker
{
public:
    // The path is copied into the thread's function, so the thread does not depend on the File
    // passed in.
    explicit FifoUnblocker (const juce::File& fifo)
        : thread ([path = fifo.getFullPathName().toStdString()] {
              // Three seconds lie above the two that the test allows. A call that waited on the
              // FIFO is thus measured as too slow, yet still comes back.
              std::this_thread::sleep_for (std::chrono::seconds (3));
              // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it, so
              // this thread cannot hang itself. If a reader is waiting, the open succeeds and the
              // close gives that reader an end of file.
              const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close (fd);
          })
    {
    }

    // A std::thread destroyed while still joinable ends the program. Joining makes every scope
    // with an unblocker last the full three seconds, even when the call under test returned at
    // once.
    ~FifoUnblocker() { thread.join(); }

private:
    std::thread thread;
};

// Measures with the steady clock, which setting the system time does not move.
double secondsTaken (const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// The tests count on this library: one preset in User, three in Mix at three depths, none in
// Empty, four in all. A preset added here changes the expected entry counts, contents and status
// texts.
class ImportExport : public BrowserFixture
{
protected:
    void SetUp() override
    {
        writePreset (library.getChildFile ("User/Mine.vnpreset"), "Mine");
        writePreset (library.getChildFile ("Mix/a.vnpreset"), "A");
        writePreset (library.getChildFile ("Mix/Sub/b.vnpreset"), "B");
        writePreset (library.getChildFile ("Mix/Sub/Deeper/c.vnpreset"), "C");
        library.getChildFile ("Empty").createDirectory();
        // Opened last, when the files are in place. Tests that add a top-level folder and then
        // pick it, such as Factory or Odd, open the browser again first.
        openBrowser();
    }

    // The answer has to be set before the click, because the dialog is answered during it. An
    // empty juce::File stands for a cancelled dialog.
    void importFile (const juce::File& file)
    {
        dialogs.answer = file;
        clickMenu (importItem);
    }

    void exportInto (const juce::File& folder)
    {
        dialogs.answer = folder;
        clickMenu (exportItem);
    }

    // Only a path until a test creates the folder. The round-trip test exports once before that.
    const juce::File outside { temporary.folder.getChildFile ("outside") };
};

TEST_F (ImportExport, ZipUnpacksIntoANewFolderOfTheSelectionNamedAfterTheArchive)
{
    const auto archive = outside.getChildFile ("Bass.zip");
    outside.createDirectory();
    writeArchive (archive, { { "one.vnpreset", presetText ("One") }, { "Inner/two.vnpreset", presetText ("Two") } });

    // A picked folder receives the new folder, a picked preset puts it beside itself, and with
    // nothing picked it goes to the top of the library.
    const struct { const char* pick; const char* target; } cases[] = {
        { "User", "User/Bass" },
        { "Mine", "User/Bass" },
        { nullptr, "Bass" },
    };

    for (const auto& c : cases)
    {
        if (c.pick != nullptr)
        {
            pickRow (0, "User");

            // Mine is a row of the second column, so User has to be picked first to show it.
            if (juce::String (c.pick) == "Mine")
                pickRow (1, "Mine");
        }
        else
        {
            pickRow (0, "User");
            // Picking and then deselecting leaves an empty selectedPath, which the next line makes
            // sure of before the import relies on it.
            column (0).listBox->deselectAllRows();
            ASSERT_EQ (viewer->selectedPath, "");
        }

        importFile (archive);

        const auto target = library.getChildFile (c.target);
        EXPECT_EQ (contentsOf (target), (std::set<juce::String> { "one.vnpreset", "Inner/", "Inner/two.vnpreset" }))
            << c.target;
        // The first two cases share the target User/Bass. Without the deletion the second could
        // pass on what the first had unpacked.
        target.deleteRecursively();
    }

    EXPECT_EQ (dialogs.flagsSeen, (std::vector<int> { openFileFlags, openFileFlags, openFileFlags }));
}

TEST_F (ImportExport, ImportAlwaysRebuildsEvenWhenCancelledOrIgnored)
{
    outside.createDirectory();
    const auto text = outside.getChildFile ("notes.txt");
    text.replaceWithText ("plain text");
    // The extension is matched by case: Odd.Zip and Loud.VNPRESET hold valid content and are still
    // ignored.
    const auto mixedCase = outside.getChildFile ("Odd.Zip");
    writeArchive (mixedCase, { { "x.vnpreset", presetText ("X") } });
    const auto capitals = outside.getChildFile ("Loud.VNPRESET");
    capitals.replaceWithText (presetText ("Loud"));
    const auto otherTag = outside.getChildFile ("Other.vnpreset");
    // Well-formed XML with a value for 20 but another root tag. Had it been applied, the parameter
    // would read 0.9 instead of 0.25.
    otherTag.replaceWithText ("<Root presetName=\"Other\" 20=\"0.9\"/>");
    const auto notXml = outside.getChildFile ("Broken.vnpreset");
    notXml.replaceWithText ("no markup at all");

    const auto before = contentsOf (library);
    // These values occur in none of the files below, so a preset applied by mistake would show in
    // the checks.
    processor.setParameter (20, 0.25f);
    processor.currentPresetName = "Before";

    for (const auto& file : { juce::File(), text, mixedCase, capitals, otherTag, notXml })
    {
        pickRow (0, "User");
        // The 0 expected after the import can only come from the rebuild, since the index is put
        // at 5 before every round.
        processor.currentPresetIndex = 5;
        importFile (file);

        EXPECT_EQ (viewer->columns.size(), 1) << file.getFileName();
        EXPECT_EQ (processor.currentPresetIndex, 0) << file.getFileName();
        EXPECT_EQ (contentsOf (library), before) << file.getFileName();
        EXPECT_FLOAT_EQ (processor.getParameter (20), 0.25f) << file.getFileName();
        EXPECT_EQ (processor.currentPresetName, "Before") << file.getFileName();
        // The rebuild closes the columns below the first, but the selection is kept.
        EXPECT_EQ (viewer->selectedPath, library.getChildFile ("User").getFullPathName());
    }
}

TEST_F (ImportExport, PresetFileIsAppliedAndSavedUnderItsFileNameReplacingAnEarlierCopy)
{
    outside.createDirectory();
    const auto file = outside.getChildFile ("Warm Pad.vnpreset");
    pickRow (0, "User");

    // Two rounds with different values show that the second import replaces the saved copy of the
    // first. Both 0.5 and 0.125 are exact in binary, so text and float conversions lose nothing.
    for (double mix : { 0.5, 0.125 })
    {
        // The root tag is in small letters here, unlike in presetText, and must be accepted all
        // the same. The inner name differs from the file name to show which of the two wins.
        file.replaceWithText ("<zarvi3presetfile presetName=\"Inner Name\" 20=\"" + juce::String (mix) + "\"/>");
        importFile (file);

        EXPECT_FLOAT_EQ (processor.getParameter (20), (float) mix);
        EXPECT_EQ (processor.currentPresetName, "Warm Pad");
        const auto saved = juce::XmlDocument::parse (library.getChildFile ("User/Warm Pad.vnpreset"));
        ASSERT_NE (saved, nullptr);
        EXPECT_FLOAT_EQ ((float) saved->getDoubleAttribute ("20"), (float) mix);
        // The saved copy carries the file name and not "Inner Name", so saving has to change the
        // preset and cannot be a plain copy of the file.
        EXPECT_EQ (saved->getStringAttribute ("presetName"), "Warm Pad");
    }
}

TEST_F (ImportExport, ExportedFoldersAreStoredArchivesThatImportBackUnchanged)
{
    pickRow (0, "Mix");
    // The first export is aimed at a folder that does not exist yet, the second at the same folder
    // once created. The two flags checked below show that both dialogs were opened.
    exportInto (outside);
    outside.createDirectory();
    exportInto (outside);

    const auto archive = outside.getChildFile ("Mix.zip");
    ASSERT_TRUE (archive.existsAsFile());
    auto names = entryNames (archive);
    // The order of entries in an archive is not part of what is tested. Capitals sort before small
    // letters, so Sub/Deeper comes before Sub/b, and both come before a.
    std::sort (names.begin(), names.end());
    // Only files are expected, so folders must not get entries of their own. Import has to create
    // them from the paths.
    EXPECT_EQ (names, (std::vector<juce::String> { "Sub/Deeper/c.vnpreset", "Sub/b.vnpreset", "a.vnpreset" }));
    EXPECT_EQ (compressionMethods (archive), (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ (dialogs.flagsSeen, (std::vector<int> { openFolderFlags, openFolderFlags }));

    pickRow (0, "User");
    importFile (archive);
    EXPECT_EQ (contentsOf (library.getChildFile ("User/Mix")), contentsOf (library.getChildFile ("Mix")));
    EXPECT_EQ (library.getChildFile ("User/Mix/Sub/b.vnpreset").loadFileAsString(),
               library.getChildFile ("Mix/Sub/b.vnpreset").loadFileAsString());
}

TEST_F (ImportExport, FactoryFolderExportsTo21StoredEntriesReplacingAnOlderArchive)
{
    ASSERT_TRUE (installedFactoryLibrary().getChildFile ("Factory").copyDirectoryTo (library.getChildFile ("Factory")));
    openBrowser();
    outside.createDirectory();
    // The older file is not an archive. Reading 21 entries below shows that it was replaced and
    // not added to.
    outside.getChildFile ("Factory.zip").replaceWithText ("an older archive");

    pickRow (0, "Factory");
    exportInto (outside);

    const auto archive = outside.getChildFile ("Factory.zip");
    EXPECT_EQ (entryNames (archive).size(), 21u);
    EXPECT_EQ (compressionMethods (archive), std::vector<int> (21, 0));
    // contentsOf counts folders as well, so 21 here leaves no room for a subfolder or for a stray
    // file written by the export.
    EXPECT_EQ (contentsOf (library.getChildFile ("Factory")).size(), 21u);
}

TEST_F (ImportExport, EmptyFolderAndWholeLibraryExports)
{
    outside.createDirectory();
    pickRow (0, "Empty");
    exportInto (outside);
    // Checked before the entry count, because entryNames gives an empty list for an absent file
    // too.
    ASSERT_TRUE (outside.getChildFile ("Empty.zip").existsAsFile());
    EXPECT_EQ (entryNames (outside.getChildFile ("Empty.zip")).size(), 0u);

    // A newly opened browser has no selection, and the export then takes the whole library. The
    // four entries are Mine, A, B and C; the folder Empty adds none.
    openBrowser();
    exportInto (outside);
    EXPECT_EQ (entryNames (outside.getChildFile ("Zarvelin3.zip")).size(), 4u);
}

TEST_F (ImportExport, SinglePresetIsCopiedAndADeletedPickCopiesNothing)
{
    outside.createDirectory();
    pickRow (0, "User");
    pickRow (1, "Mine");
    exportInto (outside);

    EXPECT_EQ (outside.getChildFile ("Mine.vnpreset").loadFileAsString(),
               library.getChildFile ("User/Mine.vnpreset").loadFileAsString());
    // The column of the picked preset is still open after the export, whereas an import goes back
    // to a single column.
    EXPECT_EQ (column (1).getNumRows(), 1);

    // Both copies go while the browser still has Mine selected, so the second export works from a
    // pick whose file is gone. The dialog opens even then, as the flags show.
    outside.getChildFile ("Mine.vnpreset").deleteFile();
    library.getChildFile ("User/Mine.vnpreset").deleteFile();
    exportInto (outside);

    EXPECT_EQ (dialogs.flagsSeen, (std::vector<int> { openFolderFlags, openFolderFlags }));
    EXPECT_TRUE (contentsOf (outside).empty());
}

TEST_F (ImportExport, CancelledExportDeliversNothing)
{
    outside.createDirectory();
    pickRow (0, "Mix");
    exportInto (juce::File());

    // Shows that the dialog was opened and cancelled, so the empty folder below does not merely
    // mean that the click did nothing.
    EXPECT_EQ (dialogs.flagsSeen.size(), 1u);
    EXPECT_TRUE (contentsOf (outside).empty());
}

TEST_F (ImportExport, ExportNeverWritesThroughALinkPlantedInTheTemporaryFolder)
{
    const auto victim = temporary.folder.getChildFile ("victim.txt");
    victim.replaceWithText ("keep me");
    // An export that built its archive under the plain name Mix.zip in the shared temporary folder
    // would write through this link into the victim.
    const auto planted = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Mix.zip");
    // The link is planted only where the name is free, so nobody else's file is replaced here or
    // deleted below.
    const bool plantedHere = ! planted.exists() && victim.createSymbolicLink (planted, false);

    outside.createDirectory();
    pickRow (0, "Mix");
    exportInto (outside);

    if (plantedHere)
        planted.deleteFile();

    // If the link could not be planted, the test fails instead of passing without having tried
    // anything.
    EXPECT_TRUE (plantedHere);
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_EQ (entryNames (outside.getChildFile ("Mix.zip")).size(), 3u);
}

// Adds nothing to the fixture. GoogleTest names the suite after the class, so these tests can be
// selected on their own.
class HostileArchives : public ImportExport {};

// Each archive holds a good entry, the hostile one and another good one: the first stays, nothing
// lands outside the new folder, and unpacking stops at the hostile entry.
TEST_F (HostileArchives, EntriesThatLeaveTheirFolderStopTheUnpacking)
{
    outside.createDirectory();
    const auto absoluteTarget = temporary.folder.getChildFile ("absolute.vnpreset");

    // escaped is where the path would lead from the new folder User/Evil. In
    // "a/../../deep.vnpreset" the first ".." only undoes "a" and the second reaches User, so
    // looking at the start of the path is not enough. A backslash is an ordinary character in
    // Linux file names, but it must count as a separator here.
    const struct { const char* what; juce::String storedPath; juce::File escaped; } cases[] = {
        { "absolute", absoluteTarget.getFullPathName(), absoluteTarget },
        { "climbing", "../climbed.vnpreset", library.getChildFile ("User/climbed.vnpreset") },
        { "deep climbing", "a/../../deep.vnpreset", library.getChildFile ("User/deep.vnpreset") },
        { "backslash climbing", "..\\back.vnpreset", library.getChildFile ("User/back.vnpreset") },
    };

    for (const auto& c : cases)
    {
        const auto archive = outside.getChildFile ("Evil.zip");
        writeArchive (archive, { { "first.vnpreset", presetText ("First") }, { c.storedPath, presetText ("Evil") },
                                 { "last.vnpreset", presetText ("Last") } });
        pickRow (0, "User");
        importFile (archive);

        EXPECT_FALSE (c.escaped.exists()) << c.what;
        // The exact set also shows that "last" was not unpacked: the import stops at the refused
        // entry and does not skip over it.
        EXPECT_EQ (contentsOf (library.getChildFile ("User/Evil")), (std::set<juce::String> { "first.vnpreset" }))
            << c.what;
        library.getChildFile ("User/Evil").deleteRecursively();
    }
}

// Clears the "names are UTF-8" flag of every local and directory header.
void clearUtf8Flags (std::string& contents)
{
    // The UTF-8 flag is bit 11 of a two-byte field, which is 0x08 in the second byte. The field
    // starts at offset 6 in a local header and at 8 in a directory header, hence 7 and 9. Both
    // have to be cleared, or the two headers would contradict each other.
    for (size_t i = 0; i + 10 < contents.size(); ++i)
    {
        if (contents.compare (i, 4, std::string ("PK\3\4", 4)) == 0)
            contents[i + 7] = (char) (contents[i + 7] & ~0x08);
        else if (contents.compare (i, 4, std::string ("PK\1\2", 4)) == 0)
            contents[i + 9] = (char) (contents[i + 9] & ~0x08);
    }
}

// Names whose bytes are not UTF-8: a stray continuation byte, a sequence cut off by the end of the
// name. The archive is written with a placeholder byte that is then replaced in the file. An
// archive that claims UTF-8 names is inconsistent and refused whole; without the claim the
// unpacking stops at the damaged name.
TEST_F (HostileArchives, EntriesWithDamagedNamesStopTheUnpacking)
{
    outside.createDirectory();

    // Each path holds one "#" to be replaced by the damage byte. 0x80 continues a sequence that
    // never began, 0xe9 promises two more bytes that do not come, and 0xc0 can begin no valid
    // sequence.
    const struct { const char* what; const char* storedPath; juce::uint8 damage; } cases[] = {
        { "stray byte", "a/../../stray#.vnpreset", 0x80 },
        { "cut-off sequence", "cut.vnpreset#", 0xe9 },
        { "overlong slash", "a#x/../cut.vnpreset", 0xc0 },
    };

    for (const bool claimsUtf8 : { true, false })
    {
        for (const auto& c : cases)
        {
            const auto archive = outside.getChildFile ("Damaged.zip");
            writeArchive (archive, { { "first.vnpreset", presetText ("First") }, { c.storedPath, presetText ("Damaged") },
                                     { "last.vnpreset", presetText ("Last") } });
            juce::MemoryBlock bytes;
            ASSERT_TRUE (archive.loadFileAsData (bytes));
            const std::string name (c.storedPath);
            std::string contents (static_cast<const char*> (bytes.getData()), bytes.getSize());
            int replaced = 0;
            for (auto at = contents.find (name); at != std::string::npos; at = contents.find (name, at + 1))
            {
                // One byte replaces one byte, so all lengths and offsets in the archive stay
                // right. In "cut.vnpreset#" the mark is at position 12, so the byte at + 12
                // becomes 0xe9. The search goes on behind this match and finds the second header.
                contents[at + name.find ('#')] = (char) c.damage;
                ++replaced;
            }
            ASSERT_EQ (replaced, 2) << c.what; // the local header's name and the directory's
            if (! claimsUtf8)
                clearUtf8Flags (contents);
            ASSERT_TRUE (archive.replaceWithData (contents.data(), contents.size()));

            auto expected = contentsOf (library);
            // An archive refused whole does not even leave its folder. The other kind keeps the
            // folder and the entry before the damaged name.
            if (! claimsUtf8)
                expected.insert ({ "User/Damaged/", "User/Damaged/first.vnpreset" });
            pickRow (0, "User");
            importFile (archive);

            EXPECT_EQ (contentsOf (library), expected) << c.what << ", claims UTF-8: " << claimsUtf8;
            EXPECT_TRUE (viewer->getStatus().startsWith ("Damaged.zip")) << viewer->getStatus();
            library.getChildFile ("User/Damaged").deleteRecursively();
        }
    }
}

TEST_F (HostileArchives, LinkEntriesAreNotCreated)
{
    outside.createDirectory();
    const auto link = outside.getChildFile ("link.vnpreset");
    // Whoever followed this link would read without end, so packing and importing must both treat
    // it as a link.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (link, true));
    const auto first = outside.getChildFile ("first.vnpreset");
    first.replaceWithText (presetText ("First"));

    juce::ZipFile::Builder builder;
    builder.addFile (first, 0, "first.vnpreset");
    builder.addFile (link, 0, "link.vnpreset");
    builder.addFile (first, 0, "after.vnpreset");
    const auto archive = outside.getChildFile ("Linked.zip");
    {
        // The block ends the life of the stream, so the archive is written out and closed before
        // it is read back.
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    // Makes sure that the builder stored a link. As an ordinary file, the entry would leave
    // nothing to test.
    ASSERT_TRUE (juce::ZipFile (archive).getEntry (1)->isSymbolicLink);

    pickRow (0, "User");
    importFile (archive);

    EXPECT_EQ (contentsOf (library.getChildFile ("User/Linked")), (std::set<juce::String> { "first.vnpreset" }));
    EXPECT_FALSE (library.getChildFile ("User/Linked/link.vnpreset").isSymbolicLink());
    EXPECT_EQ (viewer->presetCount, 4);
}

TEST_F (HostileArchives, ArchivesNamedOnlyWithDotsImportNothing)
{
    outside.createDirectory();
    const auto before = contentsOf (library);

    // Without the extension these names are ".." and ".". Inside User the first is the library
    // itself, where the entry User/Mine.vnpreset would hit the existing preset; the second is
    // User.
    for (auto name : { "...zip", "..zip" })
    {
        const auto archive = outside.getChildFile (name);
        writeArchive (archive, { { "dotted.vnpreset", presetText ("Dotted") }, { "User/Mine.vnpreset", "overwritten" } });
        pickRow (0, "User");
        importFile (archive);

        EXPECT_EQ (contentsOf (library), before) << name;
        EXPECT_FALSE (temporary.folder.getChildFile ("dotted.vnpreset").exists()) << name;
        // contentsOf compares names only, so a preset overwritten in place needs this look at its
        // text.
        EXPECT_NE (library.getChildFile ("User/Mine.vnpreset").loadFileAsString(), "overwritten") << name;
    }
}

// A suite name of its own for the tests in which the browser is destroyed while its dialog is
// open.
class ClosingDuringDialogs : public ImportExport {};

TEST_F (ClosingDuringDialogs, NothingHappensWhenTheBrowserIsGoneAfterTheDialog)
{
    outside.createDirectory();
    const auto file = outside.getChildFile ("Late.vnpreset");
    file.replaceWithText (presetText ("Late"));
    // Runs while the dialog is open and destroys the panel whose handler is waiting for the
    // answer.
    dialogs.whileOpen = [this] { viewer.reset(); };

    pickRow (0, "User");
    auto* panel = viewer.get();
    dialogs.answer = file;
    // The handler is called through a raw pointer, because viewer is emptied during the call. The
    // panel no longer exists afterwards, so panel must not be used again.
    panel->buttonClicked (panel->menuButtons[importItem]);

    EXPECT_EQ (viewer, nullptr);
    EXPECT_FALSE (library.getChildFile ("User/Late.vnpreset").exists());
    EXPECT_NE (processor.currentPresetName, "Late");

    openBrowser();
    dialogs.whileOpen = [this] { viewer.reset(); };
    pickRow (0, "Mix");
    // The old pointer is dangling by now and has to be taken anew from the reopened browser.
    panel = viewer.get();
    dialogs.answer = outside;
    panel->buttonClicked (panel->menuButtons[exportItem]);

    EXPECT_EQ (viewer, nullptr);
    EXPECT_TRUE (contentsOf (outside).count ("Mix.zip") == 0);
}

juce::File reproducer (const char* name)
{
    return juce::File (ZARVELIN_ZIP_IMPORT_CORPUS).getChildFile (name);
}

// Every file's bytes below the folder, by relative path.
std::map<juce::String, juce::String> filesBelow (const juce::File& folder)
{
    // Lists no folders and does not enter links, so files behind a linked folder do not appear. A
    // caller interested in those has to check them itself.
    std::map<juce::String, juce::String> files;

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        files[f.getRelativePathFrom (folder)] = f.loadFileAsString();

    return files;
}

// The archives found to break the import, each with the library it needs: the library keeps
// every file it had outside the new folder, and the browser says what happened.
TEST_F (HostileArchives, ReproducersLeaveTheLibraryIntactAndSayWhy)
{
    outside.createDirectory();
    const auto elsewhere = temporary.folder.getChildFile ("elsewhere");
    const auto sentinel = elsewhere.getChildFile ("sentinel.vnpreset");
    const auto mine = library.getChildFile ("User/Mine.vnpreset");
    const auto longTilde = "~" + juce::String::repeatedString ("a", 120) + ".zip";

    // With pickUser false nothing is selected, so User.zip unpacks to the library's own User
    // folder and meets the presets already there. status is only the beginning of the expected
    // text, which leaves open how the long tilde name ends.
    const struct
    {
        const char* reproducer;
        juce::String importedAs;
        std::function<void()> prepare;
        bool pickUser;
        const char* status;
    } cases[] = {
        { "tilde-name.zip", "tilde-name.zip", [] {}, true, "Imported 1 preset into tilde-name" },
        { "tilde-name.zip", longTilde, [] {}, true, "Imported 1 preset into ~aaaa" },
        { "User-through-link.zip", "User.zip",
          [&] {
              writePreset (sentinel, "Sentinel");
              ASSERT_TRUE (elsewhere.createSymbolicLink (library.getChildFile ("User/Shared"), true));
          },
          false, "User.zip stopped at \"Shared/sentinel.vnpreset\": its folder \"Shared\" is a link" },
        { "User-damaged-deflate.zip", "User.zip", [] {}, false, "User.zip stopped at \"Mine.vnpreset\": its data is damaged" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reproducer + (" as " + c.importedAs));
        // Has to run before the snapshot and before the browser opens, so that both see the
        // prepared library.
        c.prepare();
        const auto archive = outside.getChildFile (c.importedAs);
        ASSERT_TRUE (reproducer (c.reproducer).copyFileTo (archive));
        const auto before = filesBelow (library);
        const auto sentinelBefore = sentinel.loadFileAsString();
        openBrowser();

        if (c.pickUser)
            pickRow (0, "User");

        importFile (archive);

        // Goes through the earlier files only. New ones are allowed, but each old one must still
        // have its bytes.
        for (const auto& [path, bytes] : before)
            EXPECT_EQ (library.getChildFile (path).loadFileAsString(), bytes) << path;

        // filesBelow does not look behind the link Shared, so the file there is compared on its
        // own. In the cases before it is created both sides are empty.
        EXPECT_EQ (sentinel.loadFileAsString(), sentinelBefore);
        EXPECT_TRUE (viewer->getStatus().startsWith (c.status)) << viewer->getStatus();
        // Deletes the link and not the folder it leads to; the check after the loop finds the
        // sentinel still there.
        library.getChildFile ("User/Shared").deleteFile();
        archive.deleteFile();
    }

    EXPECT_TRUE (sentinel.existsAsFile());
    EXPECT_FALSE (mine.loadFileAsString().isEmpty());
}

// Over the limits nothing is written at all; an entry over its own limit stops the unpacking
// there and keeps the file it would have replaced.
TEST_F (HostileArchives, ArchivesOverTheLimitsAreRefused)
{
    outside.createDirectory();
    const auto archive = outside.getChildFile ("Big.zip");
    // Lies in the folder that Big.zip unpacks to, under the name of the oversized entry, which
    // would therefore replace it.
    const auto kept = library.getChildFile ("User/Big/huge.vnpreset");
    writePreset (kept, "Kept");
    const auto keptText = kept.loadFileAsString();

    const auto manyEntries = [] (int count) {
        std::vector<RawEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back ({ "p" + std::to_string (i) + ".vnpreset", rawPresetText ("P") });
        return entries;
    };

    const struct
    {
        const char* what;
        std::function<void()> write;
        // What User/Big holds after the import, counting huge.vnpreset, which was there before.
        std::set<juce::String> written;
        juce::String status;
    } cases[] = {
        { "an entry over 1 MiB",
          [&] { writeRawArchive (archive, { { "first.vnpreset", rawPresetText ("First") },
                                            { "huge.vnpreset", std::string ((size_t) (1 << 20) + 1, ' ') } }); },
          { "first.vnpreset", "huge.vnpreset" }, "Big.zip stopped at \"huge.vnpreset\": it is larger than 1 MiB; 1 preset imported" },
        { "more than 256 MiB in all",
          [&] {
              std::vector<RawEntry> entries;
              // Every entry is exactly 1 MiB and so within its own limit. Only the sum, 257 MiB,
              // goes over.
              for (int i = 0; i < 257; ++i)
                  entries.push_back ({ "z" + std::to_string (i) + ".bin", std::string ((size_t) 1 << 20, 'z') });
              writeRawArchive (archive, entries);
          },
          { "huge.vnpreset" }, "Big.zip not imported: it unpacks to more than 256 MiB" },
        { "more than 100000 entries", [&] { writeRawArchive (archive, manyEntries (100001)); },
          { "huge.vnpreset" }, "Big.zip not imported: it holds more than 100000 entries" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.write();
        pickRow (0, "User");
        importFile (archive);

        std::set<juce::String> written;
        for (const auto& [path, bytes] : filesBelow (library.getChildFile ("User/Big")))
            written.insert (path);

        EXPECT_EQ (written, c.written);
        EXPECT_EQ (kept.loadFileAsString(), keptText);
        EXPECT_EQ (viewer->getStatus(), c.status);
        // Removed so that the next cases, which must write nothing, start again with the kept file
        // alone.
        library.getChildFile ("User/Big/first.vnpreset").deleteFile();
    }
}

// Read whole, through zip64 or, in an archive without it whose count has wrapped (the
// framework's writer stores 65,537 as 1), through its whole directory: never cut short.
TEST_F (HostileArchives, MoreThan65535EntriesAllUnpack)
{
    outside.createDirectory();
    const auto archive = outside.getChildFile ("Many.zip");
    // One more than 65,536, so a 16-bit count stores 65,537 - 65,536 = 1. A reader trusting that
    // count would unpack a single preset and find nothing wrong.
    const int count = 65537;
    const auto text = rawPresetText ("P");

    const struct
    {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        { "zip64",
          [&] {
              std::vector<RawEntry> entries;
              for (int i = 0; i < count; ++i)
                  entries.push_back ({ "p" + std::to_string (i) + ".vnpreset", text });
              writeRawArchive (archive, entries);
          } },
        { "wrapped count",
          [&] {
              juce::ZipFile::Builder builder;
              // The false means that the streams only point into text and do not copy it 65,537
              // times. text lives in the test's scope and so outlasts the builder.
              for (int i = 0; i < count; ++i)
                  builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), false), 0,
                                    "p" + juce::String (i) + ".vnpreset", juce::Time::getCurrentTime());
              archive.deleteFile();
              juce::FileOutputStream out (archive);
              ASSERT_TRUE (builder.writeToStream (out, nullptr));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.write();
        pickRow (0, "User");
        importFile (archive);

        const auto folder = library.getChildFile ("User/Many");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), count);
        EXPECT_EQ (viewer->getStatus(), "Imported 65537 presets into Many");
        // Both cases unpack to the same folder. Files left from the first would hide a second
        // import that was cut short.
        folder.deleteRecursively();
    }
}

// Names the tree would hide, like names that climb, stop the import where they occur.
TEST_F (HostileArchives, HiddenNamesAreRefusedLikeClimbingOnes)
{
    outside.createDirectory();

    const struct
    {
        const char* archiveName;
        const char* storedPath;
        std::set<juce::String> written;
        // Only the beginning of the status is compared, so the reason after the quoted path is
        // left open.
        const char* status;
    } cases[] = {
        { ".zip", "a.vnpreset", {}, ".zip not imported: its name would make a hidden or climbing folder" },
        { "Dots.zip", ".Hidden/a.vnpreset", { "Dots/first.vnpreset" }, "Dots.zip stopped at \".Hidden/a.vnpreset\"" },
        { "Dots.zip", "Sub/.a.vnpreset", { "Dots/first.vnpreset" }, "Dots.zip stopped at \"Sub/.a.vnpreset\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedPath);
        const auto archive = outside.getChildFile (c.archiveName);
        writeRawArchive (archive, { { "first.vnpreset", rawPresetText ("First") }, { c.storedPath, rawPresetText ("Hidden") } });
        const auto before = filesBelow (library);
        pickRow (0, "User");
        importFile (archive);

        auto written = filesBelow (library.getChildFile ("User"));
        // Starts from all files in User and takes out those that were there before. The paths in
        // before are relative to the library, hence the added "User/". The loop runs over a second
        // listing, because erasing the current element of the map being walked would invalidate
        // the iterator.
        for (const auto& [path, bytes] : filesBelow (library.getChildFile ("User")))
            if (before.count ("User/" + path) == 1)
                written.erase (path);

        std::set<juce::String> names;
        for (const auto& [path, bytes] : written)
            names.insert (path);

        EXPECT_EQ (names, c.written);
        EXPECT_TRUE (viewer->getStatus().startsWith (c.status)) << viewer->getStatus();
        library.getChildFile ("User/Dots").deleteRecursively();
        library.getChildFile ("User/.zip").deleteRecursively();
    }
}

// Offset of the first central directory header.
size_t centralHeader (const std::string& bytes)
{
    // Local headers and entry data come before the directory, so the first match is the first
    // entry's header as long as no data holds these four bytes.
    return bytes.find (std::string ("PK\1\2", 4));
}

// A preset replaced from an archive whose directory was damaged in one field: the old preset
// stays or the new one arrives whole; no empty file, no foreign bytes, no made-up name.
TEST_F (HostileArchives, CorruptDirectoriesLeaveNoEmptyOrForeignFiles)
{
    outside.createDirectory();
    const auto archive = outside.getChildFile ("Bass.zip");
    const auto oldText = rawPresetText ("Old");
    // The padding gives old and new text different lengths, so a cut or shifted copy of the new
    // one equals neither.
    const auto newText = rawPresetText ("New") + std::string (200, ' ');

    const struct
    {
        const char* what;
        // Fields are stored low byte first. "first.vnpreset" has 14 characters, so a name length
        // of 0x12 = 18 takes in four bytes that do not belong to it. The first local header is at
        // 0, so an offset of 7 points into its middle. Method 8 claims deflated data where the
        // bytes are stored.
        size_t offset; // into the first central header
        std::string bytes;
    } cases[] = {
        { "longer name", 28, std::string ("\x12\0", 2) },
        { "local offset", 42, std::string ("\x07\0\0\0", 4) },
        { "compressed size", 20, std::string ("\x05\0\0\0", 4) },
        { "uncompressed size", 24, std::string ("\x05\0\0\0", 4) },
        { "method", 10, std::string ("\x08\0", 2) },
        { "crc", 16, std::string ("\0\0\0\0", 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = library.getChildFile ("User/Bass/first.vnpreset");
        target.getParentDirectory().createDirectory();
        ASSERT_TRUE (target.replaceWithData (oldText.data(), oldText.size()));
        writeRawArchive (archive, { { "first.vnpreset", newText }, { "second.vnpreset", newText } });

        juce::MemoryBlock block;
        ASSERT_TRUE (archive.loadFileAsData (block));
        std::string bytes (static_cast<const char*> (block.getData()), block.getSize());
        // Replaces as many bytes as it puts in, so everything behind the field keeps its place.
        bytes.replace (centralHeader (bytes) + c.offset, c.bytes.size(), c.bytes);
        ASSERT_TRUE (archive.replaceWithData (bytes.data(), bytes.size()));

        pickRow (0, "User");
        importFile (archive);

        for (const auto& [path, text] : filesBelow (library.getChildFile ("User/Bass")))
        {
            EXPECT_TRUE (path == "first.vnpreset" || path == "second.vnpreset") << path;
            // An empty file matches neither text and fails here. A preset that is absent
            // altogether passes, since the loop sees only what exists.
            EXPECT_TRUE (text.toStdString() == oldText || text.toStdString() == newText) << path << ": " << text;
        }

        // A full success reads "Imported ...", so a status beginning with the archive's name means
        // that a problem was reported.
        EXPECT_TRUE (viewer->getStatus().startsWith ("Bass.zip")) << viewer->getStatus();
        library.getChildFile ("User/Bass").deleteRecursively();
    }
}

// No FIFO is waited on: not one picked as an archive, nor one inside an exported folder, nor one
// where the archive should go.
TEST_F (ImportExport, FifosAreNeverWaitedOn)
{
    outside.createDirectory();
    const auto importedFifo = outside.getChildFile ("x.zip");
    const auto exportedFifo = library.getChildFile ("Mix/p.vnpreset");

    const struct
    {
        juce::File fifo;
        std::function<void()> action;
        const char* status;
    } cases[] = {
        { importedFifo, [&] { pickRow (0, "User"); importFile (importedFifo); }, "x.zip not imported: it is not a regular file" },
        { exportedFifo, [&] { pickRow (0, "Mix"); exportInto (outside); },
          "Exported 3 presets to Mix.zip; skipped 1 unreadable, not files or over 1 MiB" },
        { outside.getChildFile ("Mix.zip"), [&] { pickRow (0, "Mix"); exportInto (outside); },
          "Mix.zip not exported: it cannot be created (" },
    };

    for (const auto& c : cases)
    {
        // The second case leaves a real Mix.zip where the third needs its FIFO, and mkfifo fails
        // on a path that exists.
        c.fifo.deleteFile();
        ASSERT_EQ (::mkfifo (c.fifo.getFullPathName().toRawUTF8(), 0600), 0);
        FifoUnblocker unblocker (c.fifo);

        EXPECT_LT (secondsTaken (c.action), 2.0) << c.status;
        EXPECT_TRUE (viewer->getStatus().startsWith (c.status)) << viewer->getStatus();
        // The FIFO inside Mix must be gone before the third case exports that folder. In the other
        // rounds there is nothing to delete.
        exportedFifo.deleteFile();
    }
}

// A link in the chosen folder that leads back to the preset's own folder.
TEST_F (ImportExport, ExportingAPresetOntoItselfChangesNothing)
{
    const auto mine = library.getChildFile ("User/Mine.vnpreset");
    const auto text = mine.loadFileAsString();
    const auto loop = temporary.folder.getChildFile ("loop");
    // Through the link, the target loop/Mine.vnpreset is the source file under another path.
    // Comparing the paths as text would miss that, and emptying or deleting the target first would
    // destroy the preset.
    ASSERT_TRUE (library.getChildFile ("User").createSymbolicLink (loop, true));
    pickRow (0, "User");
    pickRow (1, "Mine");
    exportInto (loop);

    EXPECT_EQ (mine.loadFileAsString(), text);
    EXPECT_EQ (viewer->getStatus(), "Mine.vnpreset is already in that folder: nothing exported");
}

TEST_F (ImportExport, SeventyThousandPresetsExportAsZip64)
{
    outside.createDirectory();
    const auto big = library.getChildFile ("Mix/Big");
    big.createDirectory();
    const auto text = presetText ("P");

    for (int i = 0; i < 70000; ++i)
        ASSERT_TRUE (big.getChildFile ("p" + juce::String (i) + ".vnpreset").replaceWithText (text));

    pickRow (0, "Mix");
    // Sub is picked while it holds its two presets, and its content is exchanged afterwards
    // without reopening the browser. The export therefore has to read the folder as it is on disk
    // at that moment.
    pickRow (1, "Sub");
    library.getChildFile ("Mix/Sub").deleteRecursively();
    ASSERT_TRUE (big.moveFileTo (library.getChildFile ("Mix/Sub")));
    exportInto (outside);

    int error = 0;
    zip_t* zip = zip_open (outside.getChildFile ("Sub.zip").getFullPathName().toRawUTF8(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE (zip, nullptr);
    // More than the 65,535 entries that a directory without zip64 can count, so the right number
    // shows that the zip64 records were written.
    EXPECT_EQ (zip_get_num_entries (zip, 0), 70000);
    zip_discard (zip);
    EXPECT_EQ (viewer->getStatus(), "Exported 70000 presets to Sub.zip");
}

// What cannot go into an archive is left out and counted; everything else goes in under its
// exact name and imports back.
TEST_F (ImportExport, ExportLeavesOutAndCountsWhatCannotGoIn)
{
    outside.createDirectory();
    const auto odd = library.getChildFile ("Odd");
    // Joined as plain bytes, so that names that are not valid UTF-8 reach the system calls
    // unchanged.
    const auto path = [&odd] (const std::string& name) { return odd.getFullPathName().toStdString() + "/" + name; };
    const auto writeRaw = [&] (const std::string& name) {
        const int fd = ::open (path (name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto text = rawPresetText ("Odd");
        ASSERT_EQ (::write (fd, text.data(), text.size()), (ssize_t) text.size());
        ::close (fd);
    };

    // skipped is the tail of the status line after the export. It names the number left out and
    // the reason, and is compared exactly.
    const struct
    {
        const char* what;
        std::function<void()> make;
        const char* skipped;
    } cases[] = {
        { "newline", [&] { writeRaw ("new\nline.vnpreset"); }, "1 not UTF-8 or with control characters or \\" },
        { "not UTF-8", [&] { writeRaw ("bad\xff\xfe.vnpreset"); writeRaw ("cut\xe9.vnpreset"); },
          "2 not UTF-8 or with control characters or \\" },
        { "backslash", [&] { writeRaw ("\\[.vnpreset"); }, "1 not UTF-8 or with control characters or \\" },
        { "dangling link pair",
          [&] { ASSERT_EQ (::symlink ("b.vnpreset", path ("a.vnpreset").c_str()), 0);
                ASSERT_EQ (::symlink ("a.vnpreset", path ("b.vnpreset").c_str()), 0); },
          "2 links out of the folder or to nothing" },
        { "link to the parent", [&] { ASSERT_EQ (::symlink ("..", path ("up").c_str()), 0); },
          "1 links out of the folder or to nothing" },
        { "hidden file", [&] { writeRaw (".hidden.vnpreset"); }, "1 hidden" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case starts with just the two good presets, so the skipped number comes from that
        // case alone.
        odd.deleteRecursively();
        writePreset (odd.getChildFile ("plain.vnpreset"), "Plain");
        writePreset (odd.getChildFile ("ünï cødé.vnpreset"), "Unicode");
        c.make();
        openBrowser();
        pickRow (0, "Odd");
        exportInto (outside);

        std::set<std::string> names;
        // A damaged entry comes back as "<damaged>", so comparing the names also checks that the
        // contents can be read.
        for (const auto& e : readRawArchive (outside.getChildFile ("Odd.zip")))
            names.insert (e.name);

        EXPECT_EQ (names, (std::set<std::string> { "plain.vnpreset", "ünï cødé.vnpreset" }));
        EXPECT_EQ (viewer->getStatus(), "Exported 2 presets to Odd.zip; skipped " + juce::String (c.skipped));

        importFile (outside.getChildFile ("Odd.zip"));
        EXPECT_EQ (viewer->getStatus(), "Imported 2 presets into Odd");
        // Odd is still picked during the import, so the archive unpacks to Odd/Odd, which goes
        // again here.
        odd.getChildFile ("Odd").deleteRecursively();
    }
}

// A tmpfs of a few pages mounted over a folder while it lives; only the superuser can mount one.
class SmallFileSystem
{
public:
    explicit SmallFileSystem (const juce::File& folder) : path (folder.getFullPathName().toStdString())
    {
        // The folder has to exist to be mounted on. What it already held is hidden until the file
        // system is unmounted.
        folder.createDirectory();
        // A refused mount is not an error here. The caller has to look at mounted before relying
        // on the size.
        mounted = ::mount ("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
    }

    ~SmallFileSystem()
    {
        // Unmounts only what this object mounted. Everything written to the small file system is
        // lost with it, so results have to be checked while the object lives.
        if (mounted)
            ::umount (path.c_str());
    }

    // Takes every block that is left.
    void fill() const
    {
        const int fd = ::open ((path + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block (4096, 'f');
        // write returns -1 once no space is left, which ends the loop. A partial write is still
        // above 0, so the remainder of the space is tried as well.
        while (::write (fd, block.data(), block.size()) > 0) {}
        ::close (fd);
    }

    bool mounted = false;

private:
    std::string path;
};

// A macro because GTEST_SKIP returns from the function it stands in, here the test itself, so the
// remaining cases are skipped too. errno still comes from the failed mount only if nothing that
// may change it runs in between.
#define SKIP_WITHOUT_MOUNT(fs) \
    if (! (fs).mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror (errno)

// On a full disk the older file stays whole and the browser says the write failed.
TEST_F (ImportExport, AFullDiskKeepsWhatWasThere)
{
    const auto big = presetText (juce::String::repeatedString ("x", 8000));

    const struct
    {
        const char* what;
        // The kept file lies on the small disk in both cases and has the name that the action
        // wants to replace.
        juce::File mountedOn, kept;
        std::function<void()> action;
        const char* status;
    } cases[] = {
        { "import", library.getChildFile ("User/Full"), library.getChildFile ("User/Full/Mine.vnpreset"),
          [&] { writeArchive (outside.getChildFile ("Full.zip"), { { "Mine.vnpreset", big } });
                pickRow (0, "User"); importFile (outside.getChildFile ("Full.zip")); },
          "Full.zip stopped at \"Mine.vnpreset\": it cannot be written (No space left on device)" },
        { "export", outside, outside.getChildFile ("Mix.zip"), [&] { pickRow (0, "Mix"); exportInto (outside); },
          "Mix.zip not exported: " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The import case writes its archive here, on the ordinary disk. The export case mounts
        // the small disk over this folder.
        outside.createDirectory();
        SmallFileSystem disk (c.mountedOn);
        SKIP_WITHOUT_MOUNT (disk);
        writePreset (c.kept, "Older");
        const auto before = c.kept.loadFileAsString();
        writePreset (library.getChildFile ("Mix/large.vnpreset"), juce::String::repeatedString ("y", 60000));
        // Comes after the older file is written, which needs space on the same disk, and before
        // the action, which must find none. The large preset in Mix is on the ordinary disk and
        // only makes the export bigger.
        disk.fill();

        c.action();

        EXPECT_EQ (c.kept.loadFileAsString(), before);
        EXPECT_TRUE (viewer->getStatus().startsWith (c.status)) << viewer->getStatus();
        library.getChildFile ("Mix/large.vnpreset").deleteFile();
    }
}
} // namespace
