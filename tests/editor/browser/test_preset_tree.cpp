// The preset tree: scanning a real preset folder, preset numbers, lookup and stepping.

#include "browser_test_support.h"

#include "editor/browser/PresetTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using browser_test::BrowserFixture;
using browser_test::writePreset;

// Type, name and index of every node in depth-first order, one line each, indented by depth.
void describe (const juce::ValueTree& node, int depth, juce::StringArray& lines)
{
    // The node passed in gets no line of its own, so describing a tree with no children adds
    // nothing to the list.
    for (const auto& child : node)
    {
        // A missing or empty name leaves two spaces in a row: a nameless preset numbered 3 at the
        // top level reads "Preset  3".
        lines.add (juce::String::repeatedString ("  ", depth) + child.getType().toString() + " "
                   + child["name"].toString() + " " + child["index"].toString());
        // Recursing right after the node's own line keeps children directly below their parent,
        // with two more spaces for each level.
        describe (child, depth + 1, lines);
    }
}

juce::StringArray describe (const juce::ValueTree& root)
{
    juce::StringArray lines;
    describe (root, 0, lines);
    return lines;
}

// Gathers the preset numbers in the order the tree is walked and expects -1 on each other node, so
// a folder that took a number fails here with its path.
void collectIndices (const juce::ValueTree& node, std::vector<int>& indices)
{
    for (const auto& child : node)
    {
        if (child.hasType ("Preset"))
            indices.push_back (child["index"]);
        else
            EXPECT_EQ ((int) child["index"], -1) << child["path"].toString();

        collectIndices (child, indices);
    }
}

// Goes from number to path through the viewer, then reads the name out of the file itself, so the
// result does not depend on the name stored in the tree. The number must belong to a preset whose
// file parses: the parse result is dereferenced unchecked.
juce::String nameOfPresetNumbered (PresetViewer& viewer, int index)
{
    juce::String path;
    viewer.findPresetPath (viewer.tree, index, path);
    return juce::XmlDocument::parse (juce::File (path))->getStringAttribute ("presetName");
}

TEST (PresetNode, CarriesTypeAndPropertiesInOrderForEachKind)
{
    // The kind passed to makePresetNode is the position of the type in presetNodeTypes, which the
    // last line of this test pins down.
    const struct { int kind; const char* type; } cases[] = { { 0, "Root" }, { 1, "Folder" }, { 2, "Preset" } };

    for (const auto& c : cases)
    {
        const auto node = makePresetNode ("n", "/p", c.kind, 4);
        EXPECT_TRUE (node.hasType (c.type)) << c.kind;
        // Asserted before the properties are read by position: name, path and index have to be
        // there in this order and nothing else.
        ASSERT_EQ (node.getNumProperties(), 3);
        EXPECT_EQ (node.getPropertyName (0).toString(), "name");
        EXPECT_EQ (node.getPropertyName (1).toString(), "path");
        EXPECT_EQ (node.getPropertyName (2).toString(), "index");
        EXPECT_EQ (node["path"].toString(), "/p");
        EXPECT_EQ ((int) node["index"], 4);
    }

    // A kind just outside 0 to 2 on either side gives an invalid tree instead of some default
    // type.
    EXPECT_FALSE (makePresetNode ("n", "/p", 3, 0).isValid());
    EXPECT_FALSE (makePresetNode ("n", "/p", -1, 0).isValid());
    EXPECT_EQ (presetNodeTypes, juce::StringArray ({ "Root", "Folder", "Preset" }));
}

class PresetTree : public BrowserFixture {};

TEST_F (PresetTree, FactoryLibraryScansTo53PresetsDesignerFirst)
{
    // The folder has to be set before openBrowser(), because the viewer it returns has already
    // scanned.
    processor.presetFolder = installedFactoryLibrary();
    auto& viewer = openBrowser();

    EXPECT_EQ (viewer.presetCount, 53);
    EXPECT_TRUE (viewer.tree.hasType ("Root"));
    EXPECT_EQ (viewer.tree["name"].toString(), "Presets");
    EXPECT_EQ ((int) viewer.tree["index"], -1);

    // Designer, Factory, User is the order the numbering follows too, as the first numbers checked
    // in each folder show.
    ASSERT_EQ (viewer.tree.getNumChildren(), 3);
    EXPECT_EQ (viewer.tree.getChild (0)["name"].toString(), "Designer");
    EXPECT_EQ (viewer.tree.getChild (1)["name"].toString(), "Factory");
    EXPECT_EQ (viewer.tree.getChild (2)["name"].toString(), "User");

    std::vector<int> indices;
    collectIndices (viewer.tree, indices);
    ASSERT_EQ (indices.size(), 53u);

    // Walking the tree depth first must meet 0, 1, 2 up to 52 without gaps or repeats; the order
    // of the nodes and their numbers cannot drift apart.
    for (int i = 0; i < 53; ++i)
        EXPECT_EQ (indices[(size_t) i], i);

    const auto designer = viewer.tree.getChild (0);
    ASSERT_EQ (designer.getNumChildren(), 2);
    // The 31 presets of the two Designer folders take 0 to 30, so the first one under Factory has
    // to be number 31.
    EXPECT_EQ (designer.getChild (0).getNumChildren() + designer.getChild (1).getNumChildren(), 31);
    EXPECT_EQ ((int) viewer.tree.getChild (1).getChild (0)["index"], 31);
    EXPECT_EQ (viewer.tree.getChild (1).getChild (0)["name"].toString(), "01 - Clean Init");
    EXPECT_EQ (viewer.tree.getChild (2).getChild (0)["name"].toString(), "Subtle Toast");
    // Number 52 is the last of 53, so User holds a single preset and Factory takes the 21 numbers
    // from 31 to 51.
    EXPECT_EQ ((int) viewer.tree.getChild (2).getChild (0)["index"], 52);
}

TEST_F (PresetTree, StopsReadingBelowTheThirdLevel)
{
    // One is level 1, Two is level 2, and Three sits on level 3 next to level3.vnpreset. Three
    // itself is therefore listed, but neither deep.vnpreset nor Four inside it.
    writePreset (library.getChildFile ("One/Two/Three/deep.vnpreset"), "Deep");
    writePreset (library.getChildFile ("One/Two/Three/Four/deeper.vnpreset"), "Deeper");
    writePreset (library.getChildFile ("One/Two/level3.vnpreset"), "Level 3");
    auto& viewer = openBrowser();

    EXPECT_EQ (describe (viewer.tree),
               juce::StringArray ({ "Folder One -1", "  Folder Two -1", "    Preset Level 3 0", "    Folder Three -1" }));
    EXPECT_EQ (viewer.presetCount, 1);
}

TEST_F (PresetTree, ListsPresetFilesByExtensionAndLeavesOutHiddenAndUnreadableOnes)
{
    writePreset (library.getChildFile ("a.vnpreset"), "A");
    // The extension matches in any letter case, while a further extension after it, as in the next
    // file, rules a file out.
    writePreset (library.getChildFile ("B.VNPRESET"), "Upper");
    writePreset (library.getChildFile ("c.vnpreset.bak"), "Backup");
    writePreset (library.getChildFile (".d.vnpreset"), "Hidden");
    writePreset (library.getChildFile ("e.txt"), "Text");
    // This creates a folder whose name ends in the preset extension. It is listed as a folder with
    // -1, and its content is read as usual.
    writePreset (library.getChildFile ("f.vnpreset/inside.vnpreset"), "Inside");
    // XML without a presetName still counts: the node has an empty name and takes number 3. The
    // file after it shows that the root tag is not checked either.
    library.getChildFile ("g.vnpreset").replaceWithText ("<Zarvi3PresetFile pluginVersion=\"3.1.0\" 0=\"1.0\"/>");
    library.getChildFile ("h.vnpreset").replaceWithText ("<Root presetName=\"Other Tag\"/>");
    // A file that does not parse takes no number, so the preset after it continues with 5 directly
    // after the 4 of "Other Tag".
    library.getChildFile ("i.vnpreset").replaceWithText ("this is not xml");
    writePreset (library.getChildFile ("j.vnpreset"), "After");
    auto& viewer = openBrowser();

    EXPECT_EQ (describe (viewer.tree), juce::StringArray ({ "Preset A 0", "Preset Upper 1", "Folder f.vnpreset -1",
                                                            "  Preset Inside 2", "Preset  3", "Preset Other Tag 4",
                                                            "Preset After 5" }));
    EXPECT_EQ (viewer.presetCount, 6);
}

// The parser's reference reading steps past the end of a text that stops after "&#x": such files
// are left out, unparsed, like any other file that is not XML.
TEST_F (PresetTree, FilesEndingInAReferenceAreLeftOutUnparsed)
{
    // The length 11 is given because the text contains a zero byte, at which a plain C string
    // would end. The third text holds a complete element before the reference and must be left out
    // all the same.
    const std::string endsAfterReference[] { std::string ("<Z 1=\"&#x\0\xFF", 11),
                                             "<Zarvi3PresetFile presetName=\"&#x",
                                             "<Zarvi3PresetFile presetName=\"Ok\"/>&#x" };
    ASSERT_TRUE (library.createDirectory());
    for (size_t i = 0; i < std::size (endsAfterReference); ++i)
        ASSERT_TRUE (library.getChildFile ("damaged " + juce::String ((int) i) + ".vnpreset")
                         .replaceWithData (endsAfterReference[i].data(), endsAfterReference[i].size()));
    // Sorted after the damaged files and still numbered 0: the skipped files use up no numbers,
    // and the scan goes on past them.
    writePreset (library.getChildFile ("later.vnpreset"), "Later");

    auto& viewer = openBrowser();

    EXPECT_EQ (describe (viewer.tree), juce::StringArray ({ "Preset Later 0" }));
}

// Names the file system takes but that are not UTF-8: a stray byte, a sequence cut off at the end,
// an overlong zero. They are left out of the tree, a folder with everything in it.
TEST_F (PresetTree, NamesThatAreNotUtf8AreLeftOutAndTheRestListed)
{
    writePreset (library.getChildFile ("a.vnpreset"), "A");
    writePreset (library.getChildFile ("Folder/b.vnpreset"), "B");
    // The entries below are made relative to this descriptor with raw bytes, since a juce::String
    // is not meant to carry names that are not valid UTF-8.
    const auto fd = ::open (library.getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE (fd, 0);

    // Both folders must exist before the loop, as O_CREAT makes the file but not the folders on
    // its way.
    ASSERT_EQ (::mkdirat (fd, "Dir\xFF", 0755), 0);
    ASSERT_EQ (::mkdirat (fd, "Folder/Sub\xE2\x82", 0755), 0);
    // The content is a good preset, so for the names with the right extension nothing but the name
    // can be the reason to leave them out.
    const std::string preset = "<Zarvi3PresetFile presetName=\"Hidden By Name\"/>";

    for (const char* name : { "\xFF", "Pad\xFF", "Lead\xE2\x82", "\xFE\xFF.vnpreset", "Dir\xFF/in.vnpreset",
                              "Bad\xC0\x80 name long enough to spill.vnpreset", "Folder/Sub\xE2\x82/in.vnpreset" })
    {
        // O_EXCL makes the call fail if the name is already there, so two names falling together
        // on this file system would be noticed.
        const auto file = ::openat (fd, name, O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE (file, 0) << name;
        EXPECT_EQ (::write (file, preset.data(), preset.size()), (ssize_t) preset.size());
        ::close (file);
    }

    ::close (fd);
    writePreset (library.getChildFile ("z.vnpreset"), "Z");

    auto& viewer = openBrowser();

    // B gets 1 and Z gets 2, so neither the files with bad names nor those inside the bad folders
    // were counted.
    EXPECT_EQ (describe (viewer.tree), juce::StringArray ({ "Preset A 0", "Folder Folder -1", "  Preset B 1", "Preset Z 2" }));
    EXPECT_EQ (viewer.presetCount, 3);
}

TEST_F (PresetTree, SortsNamesWithoutRegardToLetterCase)
{
    // "_under" shows which case is compared: '_' is 0x5F, above 'Z' (0x5A) but below 'a' (0x61).
    // It comes last only if letters are compared as capitals.
    for (auto name : { "c", "_under", "B", "Zed", "a", "1 digit", " blank", "b2" })
        library.getChildFile (name).createDirectory();

    auto& viewer = openBrowser();

    // "Folder  blank" has two spaces because the name itself starts with one. B comes before b2 as
    // the shorter of two names that are equal up to there.
    EXPECT_EQ (describe (viewer.tree), juce::StringArray ({ "Folder  blank -1", "Folder 1 digit -1", "Folder a -1",
                                                            "Folder B -1", "Folder b2 -1", "Folder c -1",
                                                            "Folder Zed -1", "Folder _under -1" }));
}

TEST_F (PresetTree, MissingFolderGivesTheRootAlone)
{
    processor.presetFolder = library.getChildFile ("absent");
    auto& viewer = openBrowser();

    EXPECT_EQ (viewer.tree.getNumChildren(), 0);
    EXPECT_EQ (viewer.presetCount, 0);
    // Even with nothing to list the browser keeps its first column, only without rows.
    ASSERT_EQ (viewer.columns.size(), 1);
    EXPECT_EQ (viewer.columns[0]->getNumRows(), 0);
}

TEST_F (PresetTree, FifoDeviceLinkAndHugeFileNamedLikePresetsDoNotHangTheScan)
{
    writePreset (library.getChildFile ("ok.vnpreset"), "Ok");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ (::mkfifo (library.getChildFile ("fifo.vnpreset").getFullPathName().toRawUTF8(), 0600), 0);
    // Reading /dev/zero never reaches an end, and the link gives it a name that looks like a
    // preset.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (library.getChildFile ("zero.vnpreset"), true));
    {
        // The scope closes the stream before the scan, so the file has its full size on disk by
        // then.
        juce::FileOutputStream huge (library.getChildFile ("huge.vnpreset"));
        ASSERT_TRUE (huge.openedOk());
        // 64 << 20 is 67108864. The single byte written at that position makes the file one byte
        // longer than 64 MiB without writing the rest.
        ASSERT_TRUE (huge.setPosition (64 << 20));
        huge.writeByte (' ');
    }

    auto& viewer = openBrowser();
    // Opening has scanned once already; the rebuild sends the scan over the same files again.
    viewer.rebuild();

    EXPECT_EQ (describe (viewer.tree), juce::StringArray ({ "Preset Ok 0" }));
}

TEST_F (PresetTree, FindPresetPathLeavesThePathWhenNoNodeMatches)
{
    writePreset (library.getChildFile ("Folder/x.vnpreset"), "X");
    auto& viewer = openBrowser();

    // The library has one preset, number 0, so 1 matches nothing. The text set here shows that the
    // path is then left alone and not cleared.
    juce::String path ("unchanged");
    viewer.findPresetPath (viewer.tree, 1, path);
    EXPECT_EQ (path, "unchanged");

    viewer.findPresetPath (viewer.tree, 0, path);
    EXPECT_EQ (path, library.getChildFile ("Folder/x.vnpreset").getFullPathName());
}

TEST_F (PresetTree, StepsThroughTheWholeLibraryWithWrapAround)
{
    processor.presetFolder = installedFactoryLibrary();
    auto& viewer = openBrowser();

    // With 53 presets the numbers run from 0 to 52: 52 + 1 wraps to 0 and 0 - 1 to 52. The step
    // from 31 to 30 crosses from Factory back into Designer.
    const struct { int from; int delta; int opened; } cases[] = {
        { 0, +1, 1 }, { 51, +1, 52 }, { 52, +1, 0 }, { 0, -1, 52 }, { 31, -1, 30 },
    };

    for (const auto& c : cases)
    {
        processor.currentPresetIndex = c.from;
        viewer.stepPreset (c.delta);
        EXPECT_EQ (processor.currentPresetIndex, c.opened) << c.from << " " << c.delta;
        // Comparing with the name in the file shows that the preset was loaded, and not merely
        // that the number moved.
        EXPECT_EQ (processor.currentPresetName, nameOfPresetNumbered (viewer, c.opened)) << c.from << " " << c.delta;
    }
}

TEST_F (PresetTree, RebuildResetsTheCurrentIndexSoStepOpensNumberOne)
{
    processor.presetFolder = installedFactoryLibrary();
    auto& viewer = openBrowser();
    // Any number other than 0 would do. Had the rebuild kept the 7, the step would open number 8
    // instead of 1.
    processor.currentPresetIndex = 7;

    viewer.rebuild();
    EXPECT_EQ (processor.currentPresetIndex, 0);

    viewer.stepPreset (+1);
    EXPECT_EQ (processor.currentPresetName, nameOfPresetNumbered (viewer, 1));
}

TEST_F (PresetTree, SteppingWithoutPresetsShowsTheErrorNameAndKeepsTheValues)
{
    // The first round has a root without children, the second a root with one folder but no preset
    // in it. Both leave nothing to step to.
    for (bool withFolder : { false, true })
    {
        if (withFolder)
            library.getChildFile ("Empty").createDirectory();

        auto& viewer = openBrowser();
        processor.setParameter (20, 0.25f);

        for (int delta : { +1, -1 })
        {
            // Set again before each step, so the error name has to come from this step and not
            // from the one before.
            processor.currentPresetName = "Before";
            viewer.stepPreset (delta);
            EXPECT_EQ (processor.currentPresetName, "Error Loading Preset") << withFolder << delta;
            EXPECT_FLOAT_EQ (processor.getParameter (20), 0.25f);
        }
    }
}
} // namespace
