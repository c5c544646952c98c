// Import of presets and zip archives, export of folders and single presets, through the dialog
// seam on real files; archives made to escape their folder.

#include "browser_test_support.h"

#include <set>
#include <string>

namespace
{
using browser_test::BrowserFixture;
using browser_test::writePreset;

enum { importItem = 2, exportItem = 3 };
constexpr int openFileFlags = 5;
constexpr int openFolderFlags = 9;

struct Entry
{
    juce::String storedPath;
    juce::String text;
};

// An archive holding the given entries, in order.
void writeArchive (const juce::File& archive, const std::vector<Entry>& entries)
{
    juce::ZipFile::Builder builder;

    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.text.toRawUTF8(), e.text.getNumBytesAsUTF8(), true), 9,
                          e.storedPath, juce::Time::getCurrentTime());

    archive.deleteFile();
    juce::FileOutputStream out (archive);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (builder.writeToStream (out, nullptr));
}

juce::String presetText (const juce::String& name)
{
    return "<Zarvi3PresetFile pluginVersion=\"3.1.0\" presetName=\"" + name + "\" 20=\"0.5\"/>";
}

// Every file and folder below folder, by relative path, sorted.
std::set<juce::String> contentsOf (const juce::File& folder)
{
    std::set<juce::String> paths;

    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        paths.insert (f.getRelativePathFrom (folder) + (f.isDirectory() ? "/" : ""));

    return paths;
}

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

    for (size_t i = 0; i + 10 < bytes.getSize(); ++i)
        if (data[i] == 'P' && data[i + 1] == 'K' && data[i + 2] == 3 && data[i + 3] == 4)
            methods.push_back (data[i + 8] | (data[i + 9] << 8));

    return methods;
}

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
        openBrowser();
    }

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

    const juce::File outside { temporary.folder.getChildFile ("outside") };
};

TEST_F (ImportExport, ZipUnpacksIntoANewFolderOfTheSelectionNamedAfterTheArchive)
{
    const auto archive = outside.getChildFile ("Bass.zip");
    outside.createDirectory();
    writeArchive (archive, { { "one.vnpreset", presetText ("One") }, { "Inner/two.vnpreset", presetText ("Two") } });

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

            if (juce::String (c.pick) == "Mine")
                pickRow (1, "Mine");
        }
        else
        {
            pickRow (0, "User");
            column (0).listBox->deselectAllRows();
            ASSERT_EQ (viewer->selectedPath, "");
        }

        importFile (archive);

        const auto target = library.getChildFile (c.target);
        EXPECT_EQ (contentsOf (target), (std::set<juce::String> { "one.vnpreset", "Inner/", "Inner/two.vnpreset" }))
            << c.target;
        target.deleteRecursively();
    }

    EXPECT_EQ (dialogs.flagsSeen, (std::vector<int> { openFileFlags, openFileFlags, openFileFlags }));
}

TEST_F (ImportExport, ImportAlwaysRebuildsEvenWhenCancelledOrIgnored)
{
    outside.createDirectory();
    const auto text = outside.getChildFile ("notes.txt");
    text.replaceWithText ("plain text");
    const auto mixedCase = outside.getChildFile ("Odd.Zip");
    writeArchive (mixedCase, { { "x.vnpreset", presetText ("X") } });
    const auto capitals = outside.getChildFile ("Loud.VNPRESET");
    capitals.replaceWithText (presetText ("Loud"));
    const auto otherTag = outside.getChildFile ("Other.vnpreset");
    otherTag.replaceWithText ("<Root presetName=\"Other\" 20=\"0.9\"/>");
    const auto notXml = outside.getChildFile ("Broken.vnpreset");
    notXml.replaceWithText ("no markup at all");

    const auto before = contentsOf (library);
    processor.setParameter (20, 0.25f);
    processor.currentPresetName = "Before";

    for (const auto& file : { juce::File(), text, mixedCase, capitals, otherTag, notXml })
    {
        pickRow (0, "User");
        processor.currentPresetIndex = 5;
        importFile (file);

        EXPECT_EQ (viewer->columns.size(), 1) << file.getFileName();
        EXPECT_EQ (processor.currentPresetIndex, 0) << file.getFileName();
        EXPECT_EQ (contentsOf (library), before) << file.getFileName();
        EXPECT_FLOAT_EQ (processor.getParameter (20), 0.25f) << file.getFileName();
        EXPECT_EQ (processor.currentPresetName, "Before") << file.getFileName();
        EXPECT_EQ (viewer->selectedPath, library.getChildFile ("User").getFullPathName());
    }
}

TEST_F (ImportExport, PresetFileIsAppliedAndSavedUnderItsFileNameReplacingAnEarlierCopy)
{
    outside.createDirectory();
    const auto file = outside.getChildFile ("Warm Pad.vnpreset");
    pickRow (0, "User");

    for (double mix : { 0.5, 0.125 })
    {
        file.replaceWithText ("<zarvi3presetfile presetName=\"Inner Name\" 20=\"" + juce::String (mix) + "\"/>");
        importFile (file);

        EXPECT_FLOAT_EQ (processor.getParameter (20), (float) mix);
        EXPECT_EQ (processor.currentPresetName, "Warm Pad");
        const auto saved = juce::XmlDocument::parse (library.getChildFile ("User/Warm Pad.vnpreset"));
        ASSERT_NE (saved, nullptr);
        EXPECT_FLOAT_EQ ((float) saved->getDoubleAttribute ("20"), (float) mix);
        EXPECT_EQ (saved->getStringAttribute ("presetName"), "Warm Pad");
    }
}

TEST_F (ImportExport, ExportedFoldersAreStoredArchivesThatImportBackUnchanged)
{
    pickRow (0, "Mix");
    exportInto (outside);
    outside.createDirectory();
    exportInto (outside);

    const auto archive = outside.getChildFile ("Mix.zip");
    ASSERT_TRUE (archive.existsAsFile());
    auto names = entryNames (archive);
    std::sort (names.begin(), names.end());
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
    outside.getChildFile ("Factory.zip").replaceWithText ("an older archive");

    pickRow (0, "Factory");
    exportInto (outside);

    const auto archive = outside.getChildFile ("Factory.zip");
    EXPECT_EQ (entryNames (archive).size(), 21u);
    EXPECT_EQ (compressionMethods (archive), std::vector<int> (21, 0));
    EXPECT_EQ (contentsOf (library.getChildFile ("Factory")).size(), 21u);
}

TEST_F (ImportExport, EmptyFolderAndWholeLibraryExports)
{
    outside.createDirectory();
    pickRow (0, "Empty");
    exportInto (outside);
    ASSERT_TRUE (outside.getChildFile ("Empty.zip").existsAsFile());
    EXPECT_EQ (entryNames (outside.getChildFile ("Empty.zip")).size(), 0u);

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
    EXPECT_EQ (column (1).getNumRows(), 1);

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

    EXPECT_EQ (dialogs.flagsSeen.size(), 1u);
    EXPECT_TRUE (contentsOf (outside).empty());
}

TEST_F (ImportExport, ExportNeverWritesThroughALinkPlantedInTheTemporaryFolder)
{
    const auto victim = temporary.folder.getChildFile ("victim.txt");
    victim.replaceWithText ("keep me");
    const auto planted = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Mix.zip");
    const bool plantedHere = ! planted.exists() && victim.createSymbolicLink (planted, false);

    outside.createDirectory();
    pickRow (0, "Mix");
    exportInto (outside);

    if (plantedHere)
        planted.deleteFile();

    EXPECT_TRUE (plantedHere);
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_EQ (entryNames (outside.getChildFile ("Mix.zip")).size(), 3u);
}

class HostileArchives : public ImportExport {};

// Each archive holds a good entry, the hostile one and another good one: the first stays, nothing
// lands outside the new folder, and unpacking stops at the hostile entry.
TEST_F (HostileArchives, EntriesThatLeaveTheirFolderStopTheUnpacking)
{
    outside.createDirectory();
    const auto absoluteTarget = temporary.folder.getChildFile ("absolute.vnpreset");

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
        EXPECT_EQ (contentsOf (library.getChildFile ("User/Evil")), (std::set<juce::String> { "first.vnpreset" }))
            << c.what;
        library.getChildFile ("User/Evil").deleteRecursively();
    }
}

// Clears the "names are UTF-8" flag of every local and directory header.
void clearUtf8Flags (std::string& contents)
{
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
                contents[at + name.find ('#')] = (char) c.damage;
                ++replaced;
            }
            ASSERT_EQ (replaced, 2) << c.what; // the local header's name and the directory's
            if (! claimsUtf8)
                clearUtf8Flags (contents);
            ASSERT_TRUE (archive.replaceWithData (contents.data(), contents.size()));

            auto expected = contentsOf (library);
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
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (link, true));
    const auto first = outside.getChildFile ("first.vnpreset");
    first.replaceWithText (presetText ("First"));

    juce::ZipFile::Builder builder;
    builder.addFile (first, 0, "first.vnpreset");
    builder.addFile (link, 0, "link.vnpreset");
    builder.addFile (first, 0, "after.vnpreset");
    const auto archive = outside.getChildFile ("Linked.zip");
    {
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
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

    for (auto name : { "...zip", "..zip" })
    {
        const auto archive = outside.getChildFile (name);
        writeArchive (archive, { { "dotted.vnpreset", presetText ("Dotted") }, { "User/Mine.vnpreset", "overwritten" } });
        pickRow (0, "User");
        importFile (archive);

        EXPECT_EQ (contentsOf (library), before) << name;
        EXPECT_FALSE (temporary.folder.getChildFile ("dotted.vnpreset").exists()) << name;
        EXPECT_NE (library.getChildFile ("User/Mine.vnpreset").loadFileAsString(), "overwritten") << name;
    }
}

class ClosingDuringDialogs : public ImportExport {};

TEST_F (ClosingDuringDialogs, NothingHappensWhenTheBrowserIsGoneAfterTheDialog)
{
    outside.createDirectory();
    const auto file = outside.getChildFile ("Late.vnpreset");
    file.replaceWithText (presetText ("Late"));
    dialogs.whileOpen = [this] { viewer.reset(); };

    pickRow (0, "User");
    auto* panel = viewer.get();
    dialogs.answer = file;
    panel->buttonClicked (panel->menuButtons[importItem]);

    EXPECT_EQ (viewer, nullptr);
    EXPECT_FALSE (library.getChildFile ("User/Late.vnpreset").exists());
    EXPECT_NE (processor.currentPresetName, "Late");

    openBrowser();
    dialogs.whileOpen = [this] { viewer.reset(); };
    pickRow (0, "Mix");
    panel = viewer.get();
    dialogs.answer = outside;
    panel->buttonClicked (panel->menuButtons[exportItem]);

    EXPECT_EQ (viewer, nullptr);
    EXPECT_TRUE (contentsOf (outside).count ("Mix.zip") == 0);
}
} // namespace
