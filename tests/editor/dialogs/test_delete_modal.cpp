// The delete box opened from the browser's menu over a real preset folder.

#include "dialog_test_support.h"
#include "editor/browser/PresetViewerDeleteModal.h"
#include "editor/look/Palette.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace
{
using dialog_test::pixel;

// Opens the box through the viewer's own button, and tells a rescan from a mere repaint by a
// preset file the browser has not seen yet.
class DeleteModal : public dialog_test::PresetBrowserFixture
{
protected:
    // Puts the path straight into the viewer, so a target need not be in the list or even exist.
    // The box belongs to the viewer, and the reference holds as long as deleteModal keeps that
    // object.
    PresetViewer::PresetViewerDeleteModal& openDeleteBox (const juce::String& path)
    {
        viewer->selectedPath = path;
        click (*viewer, "4");

        // Throws because a gtest ASSERT cannot be used in a function that returns a value. The
        // exception ends the test as failed before a null box is used.
        if (viewer->deleteModal == nullptr)
            throw std::runtime_error ("no delete box");

        return *viewer->deleteModal;
    }

    juce::String path (const char* relative) const { return presetFolder.getChildFile (relative).getFullPathName(); }

    // Written behind the browser's back: listed only once the browser rescans.
    void writeUnlistedPreset() { dialog_test::writePreset (unlisted, "Later"); }

    // True once the list contains the late file. It means something only after
    // writeUnlistedPreset(); before that it is false in any case.
    bool rescanned() const { return listed().contains (unlisted.getFullPathName()); }

    const juce::File unlisted { presetFolder.getChildFile ("User/Later.vnpreset") };
};

TEST_F (DeleteModal, AsksAboutAFolderOrAPresetByItsNameWithoutExtension)
{
    // The name is cut at its last dot for folders too, so Bass.Old asks the same question as Bass.
    // A path that does not exist is asked about as a preset, and the empty relative path is the
    // preset folder itself.
    const struct
    {
        const char* relative;
        const char* question;
    } cases[] = {
        { "Bass", "Delete the folder 'Bass' and all its contents?" },
        { "User/Lead.vnpreset", "Delete preset 'Lead'?" },
        { "Bass.Old", "Delete the folder 'Bass' and all its contents?" },
        { "User/Gone.vnpreset", "Delete preset 'Gone'?" },
        { "", "Delete the folder 'Zarvelin3' and all its contents?" },
    };

    for (const auto& c : cases)
    {
        auto& box = openDeleteBox (path (c.relative));
        EXPECT_EQ (box.question(), c.question) << c.relative;
        EXPECT_TRUE (isOpenIn (box, *viewer)) << c.relative;
        // The box spans the whole browser, as it also paints the dimmed area around the question.
        EXPECT_EQ (box.getBounds(), viewer->getLocalBounds()) << c.relative;
    }
}

TEST_F (DeleteModal, DoItDeletesTheTargetRebuildsTheBrowserAndCloses)
{
    const struct
    {
        const char* relative;
        std::vector<const char*> gone, kept;
    } cases[] = {
        { "User/Lead.vnpreset", { "User/Lead.vnpreset" }, { "User", "Bass/Sub.vnpreset", "Bass.Old/Growl.vnpreset" } },
        { "Bass", { "Bass", "Bass/Sub.vnpreset" }, { "Bass.Old/Growl.vnpreset", "User/Lead.vnpreset" } },
        { "Bass.Old", { "Bass.Old", "Bass.Old/Growl.vnpreset" }, { "Bass/Sub.vnpreset", "User/Lead.vnpreset" } },
        // Vanished before the click: counts as deleted.
        { "User/Gone.vnpreset", {}, { "Bass/Sub.vnpreset", "Bass.Old/Growl.vnpreset", "User/Lead.vnpreset" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.relative);
        // Each case deletes for real, so the folder and the browser are set up afresh. References
        // from the case before are not used again.
        temporary.folder.deleteRecursively();
        SetUp();

        auto& box = openDeleteBox (path (c.relative));
        // Written after the box has opened and before the click, so a scan that finds this file
        // must have been started by the click.
        writeUnlistedPreset();
        click (box, "Do It!");

        for (const auto* gone : c.gone)
            EXPECT_FALSE (presetFolder.getChildFile (gone).exists()) << gone;

        for (const auto* kept : c.kept)
        {
            EXPECT_TRUE (presetFolder.getChildFile (kept).exists()) << kept;

            // Folders such as User are checked on disk only; the list is searched for preset
            // paths.
            if (juce::String (kept).endsWith (".vnpreset"))
            {
                EXPECT_TRUE (listed().contains (path (kept))) << kept;
            }
        }

        // Being gone from disk is not enough: a list that still offered the deleted path would
        // show a browser that was not rebuilt.
        for (const auto* gone : c.gone)
            EXPECT_FALSE (listed().contains (path (gone))) << gone;

        EXPECT_TRUE (rescanned());
        ASSERT_EQ (viewer->columns.size(), 1);
        // The rebuilt column must also have been laid out, not just created with empty bounds.
        EXPECT_EQ (viewer->columns[0]->getBounds(), juce::Rectangle<int> (7, 14, 186, 572));
        EXPECT_FALSE (isOpenIn (box, *viewer));
        // Closing takes the box out of the browser but does not destroy it, so the reference may
        // still be used here.
        EXPECT_EQ (viewer->deleteModal.get(), &box);
        EXPECT_TRUE (viewer->getStatus().startsWith ("Deleted '")) << viewer->getStatus();
    }
}

TEST_F (DeleteModal, TheUntouchedSelectionDeletesTheWholePresetFolder)
{
    // Nothing has been selected yet, and the path the viewer starts with is the preset folder
    // itself.
    auto& box = openDeleteBox (viewer->selectedPath);
    // Asserted, so that the deletion goes ahead only if the box is really asking about this
    // folder.
    ASSERT_EQ (box.question(), "Delete the folder 'Zarvelin3' and all its contents?");

    click (box, "Do It!");

    EXPECT_FALSE (presetFolder.exists());
    // With its folder gone, the rebuilt browser is left with a root without children and a count
    // of 0.
    EXPECT_EQ (viewer->presetCount, 0);
    EXPECT_EQ (viewer->tree.getNumChildren(), 0);
    EXPECT_FALSE (isOpenIn (box, *viewer));
}

TEST_F (DeleteModal, CancelClosesWithoutTouchingDiskOrBrowser)
{
    // The address is kept for comparison: a rebuild would replace the column, so finding the same
    // object afterwards shows that none took place.
    const auto* columnBefore = viewer->columns[0];
    auto& box = openDeleteBox (path ("Bass"));
    writeUnlistedPreset();

    click (box, "Cancel");

    EXPECT_TRUE (presetFolder.getChildFile ("Bass/Sub.vnpreset").existsAsFile());
    // The late file is on disk but not in the list, the second sign that Cancel started no scan.
    EXPECT_FALSE (rescanned());
    EXPECT_EQ (viewer->columns[0], columnBefore);
    EXPECT_FALSE (isOpenIn (box, *viewer));
}

// Folders nested below the folder until their full path is longer than the system accepts, so
// that the deepest ones can only be reached from their parent's descriptor.
void nestBeyondPathLimit (const juce::File& folder)
{
    // 200 characters stay below the usual limit of 255 for one name, so it is the sum of the
    // levels that grows too long and not a single name.
    const std::string level (200, 'n');
    auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);

    // With a PATH_MAX of 4096 this makes 4096 / 200 + 2 = 22 levels, and 22 names of 200
    // characters with their slashes come to 4422.
    for (int depth = 0; fd >= 0 && depth < PATH_MAX / 200 + 2; ++depth)
    {
        ::mkdirat (fd, level.c_str(), 0755);
        // Each level is opened from its parent, so no call ever gets more than one name. The
        // parent is closed right after, which leaves one descriptor open at a time.
        const auto next = ::openat (fd, level.c_str(), O_DIRECTORY | O_RDONLY);
        ::close (fd);
        // A failed mkdirat shows up here as well: the folder cannot be opened, fd becomes -1, the
        // loop ends and the assertion below reports it.
        fd = next;
    }

    ASSERT_GE (fd, 0);
    ::close (fd);
}

// Inside the folder: names that are not UTF-8 (a file, a folder with a file, a link), links to a
// file and a folder outside, and folders nested deeper than a full path can reach. The folder
// goes whole; what the links point to stays.
TEST_F (DeleteModal, DeletesAFolderWholeWithUnlistableNamesWithoutFollowingLinks)
{
    const auto bass = presetFolder.getChildFile ("Bass");
    // Both targets lie outside Bass, so they can disappear only if the deletion follows a link.
    const auto outsideFile = temporary.folder.getChildFile ("outside.vnpreset");
    const auto outsideFolder = temporary.folder.getChildFile ("Outside");
    dialog_test::writePreset (outsideFile, "Outside");
    dialog_test::writePreset (outsideFolder.getChildFile ("Kept.vnpreset"), "Kept");
    nestBeyondPathLimit (bass);

    const auto fd = ::open (bass.getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE (fd, 0);
    // Made first, because one of the files below goes inside it.
    ASSERT_EQ (::mkdirat (fd, "Dir\xFF", 0755), 0);

    for (const char* name : { "Sub\xFF.vnpreset", "Cut\xE2\x82", "Dir\xFF/In\xC0\x80 side.vnpreset" })
    {
        const auto file = ::openat (fd, name, O_CREAT | O_WRONLY | O_EXCL, 0644);
        ASSERT_GE (file, 0) << name;
        ::close (file);
    }

    const auto outsidePath = outsideFile.getFullPathName().toStdString();
    // Three kinds of link: one with an unlistable name, one that looks like a preset, and one to a
    // folder, where following it would delete Kept.vnpreset.
    ASSERT_EQ (::symlinkat (outsidePath.c_str(), fd, "Link\xFF"), 0);
    ASSERT_EQ (::symlinkat (outsidePath.c_str(), fd, "Link.vnpreset"), 0);
    ASSERT_EQ (::symlinkat (outsideFolder.getFullPathName().toRawUTF8(), fd, "LinkedFolder"), 0);
    ::close (fd);
    // Opened again so that the browser has scanned Bass with all of this in it before the box is
    // used.
    openBrowser();

    auto& box = openDeleteBox (bass.getFullPathName());
    click (box, "Do It!");

    EXPECT_FALSE (juce::File (bass.getFullPathName()).exists());
    EXPECT_FALSE (isOpenIn (box, *viewer));
    EXPECT_EQ (viewer->getStatus(), "Deleted 'Bass'");
    juce::StringArray kept;
    kept.add (presetFolder.getChildFile ("Bass.Old/Growl.vnpreset").getFullPathName());
    kept.add (lead.getFullPathName());
    // The whole list is compared, in order, so a leftover entry from Bass, such as the link named
    // like a preset, would show up.
    EXPECT_EQ (listed(), kept);
    EXPECT_TRUE (outsideFile.existsAsFile());
    EXPECT_TRUE (outsideFolder.getChildFile ("Kept.vnpreset").existsAsFile());
}

// Failures that the superuser meets too: a file of the process table, and a folder that cannot
// be emptied.
TEST_F (DeleteModal, AFailedDeletionKeepsTheBoxOpenAndTheBrowserAsItWas)
{
    // The list as it was before any attempt; a failed deletion must leave exactly this.
    const auto before = listed();

    const struct
    {
        juce::String target;
        const char* question;
    } cases[] = {
        { "/proc/self/status", "Delete preset 'status'?" },
        { "/proc/self/fd", "Delete the folder 'fd' and all its contents?" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        auto& box = openDeleteBox (c.target);
        // With this file on disk a rescan would lengthen the list, so equality with the earlier
        // list also proves that none was made.
        writeUnlistedPreset();

        // The second attempt shows that a failure leaves the box working: the same button can be
        // pressed again, with the same question and the same outcome.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            click (box, "Do It!");

            EXPECT_TRUE (juce::File (c.target).exists());
            EXPECT_TRUE (isOpenIn (box, *viewer));
            EXPECT_EQ (box.question(), c.question);
            EXPECT_EQ (listed(), before);
            EXPECT_TRUE (viewer->getStatus().startsWith ("Could not delete '")) << viewer->getStatus();
        }

        // Removed so that the next case starts from the same folder content the earlier list was
        // taken from.
        unlisted.deleteFile();
    }
}

TEST_F (DeleteModal, LaysOutAndPaintsInTheBrowsersUnit)
{
    auto& box = openDeleteBox (lead.getFullPathName());
    auto& doIt = button (box, "Do It!");
    auto& cancel = button (box, "Cancel");

    // The unit is 7 here, so a button is 10 by 3 units. Both stand 91 pixels in from their side of
    // the box: 266 - 175 on the left and 525 - 434 on the right.
    EXPECT_EQ (doIt.getBounds(), juce::Rectangle<int> (266, 255, 70, 21));
    EXPECT_EQ (cancel.getBounds(), juce::Rectangle<int> (364, 255, 70, 21));
    // The button itself is fully transparent and only takes the clicks. The faces probed below are
    // painted by the box.
    EXPECT_EQ (doIt.getAlpha(), 0.0f);

    // Held down before the snapshot, so one picture shows a pressed face next to an idle one.
    cancel.setState (juce::Button::buttonDown);
    // Taken of the box alone, so the dimmed area keeps its own alpha instead of being blended with
    // the browser behind it.
    const auto alone = box.createComponentSnapshot (box.getLocalBounds(), false);

    const juce::Colour box29 = Palette::darkBackground;
    const auto dimmed = Palette::darkBackground.withAlpha ((juce::uint8) 0xbf).getARGB();
    // 0x40 is about a quarter, so the idle face is a weak red over the box colour, while the
    // pressed one is plain orange.
    const auto idleFace = box29.overlaidWith (Palette::accentRed.withAlpha ((juce::uint8) 0x40)).getARGB();

    const struct
    {
        int x, y;
        juce::uint32 argb;
    } probes[] = {
        { 5, 5, dimmed },          // dimmed background
        { 174, 225, dimmed },      // just left of the box (175, 150, 350, 150)
        { 175, 225, Palette::darkBackground.getARGB() },
        { 524, 225, Palette::darkBackground.getARGB() },
        { 525, 225, dimmed },
        { 350, 149, dimmed },
        { 350, 150, Palette::darkBackground.getARGB() },
        { 350, 299, Palette::darkBackground.getARGB() },
        { 350, 300, dimmed },
        { 270, 259, idleFace },        // "Do It!" face, not pressed
        { 265, 265, Palette::darkBackground.getARGB() },
        { 368, 259, Palette::orange.getARGB() },      // "Cancel" face, held down
        { 434, 265, Palette::darkBackground.getARGB() },
    };

    // The probes sit in pairs on either side of an edge. The box starts at x 175 and is 350 wide,
    // so 524 is its last column and 525 is dimmed again; 299 and 300 do the same for its lower
    // edge.
    for (const auto& p : probes)
        EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (juce::Colour (pixel (alone, p.x, p.y)), juce::Colour (p.argb), 1)) << p.x << ", " << p.y;

    // Over the browser the dimming blends with its background.
    const auto composed = paintBrowser();
    // Laying the same dimming colour over the browser's background gives the value expected in the
    // composed picture.
    const auto dimmedBrowser = Palette::browserBackground.overlaidWith (juce::Colour (dimmed));
    EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (juce::Colour (pixel (composed, 5, 5)), dimmedBrowser, 1));
}
} // namespace
