// The delete box opened from the browser's menu over a real preset folder.

#include "dialog_test_support.h"
#include "editor/browser/PresetViewerDeleteModal.h"
#include "editor/look/Palette.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace
{
using dialog_test::pixel;

class DeleteModal : public dialog_test::PresetBrowserFixture
{
protected:
    PresetViewer::PresetViewerDeleteModal& openDeleteBox (const juce::String& path)
    {
        viewer->selectedPath = path;
        click (*viewer, "4");

        if (viewer->deleteModal == nullptr)
            throw std::runtime_error ("no delete box");

        return *viewer->deleteModal;
    }

    juce::String path (const char* relative) const { return presetFolder.getChildFile (relative).getFullPathName(); }

    // Written behind the browser's back: listed only once the browser rescans.
    void writeUnlistedPreset() { dialog_test::writePreset (unlisted, "Later"); }

    bool rescanned() const { return listed().contains (unlisted.getFullPathName()); }

    const juce::File unlisted { presetFolder.getChildFile ("User/Later.vnpreset") };
};

TEST_F (DeleteModal, AsksAboutAFolderOrAPresetByItsNameWithoutExtension)
{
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
        temporary.folder.deleteRecursively();
        SetUp();

        auto& box = openDeleteBox (path (c.relative));
        writeUnlistedPreset();
        click (box, "Do It!");

        for (const auto* gone : c.gone)
            EXPECT_FALSE (presetFolder.getChildFile (gone).exists()) << gone;

        for (const auto* kept : c.kept)
        {
            EXPECT_TRUE (presetFolder.getChildFile (kept).exists()) << kept;

            if (juce::String (kept).endsWith (".vnpreset"))
            {
                EXPECT_TRUE (listed().contains (path (kept))) << kept;
            }
        }

        for (const auto* gone : c.gone)
            EXPECT_FALSE (listed().contains (path (gone))) << gone;

        EXPECT_TRUE (rescanned());
        ASSERT_EQ (viewer->columns.size(), 1);
        EXPECT_EQ (viewer->columns[0]->getBounds(), juce::Rectangle<int> (7, 14, 186, 572));
        EXPECT_FALSE (isOpenIn (box, *viewer));
        EXPECT_EQ (viewer->deleteModal.get(), &box);
    }
}

TEST_F (DeleteModal, TheUntouchedSelectionDeletesTheWholePresetFolder)
{
    auto& box = openDeleteBox (viewer->selectedPath);
    ASSERT_EQ (box.question(), "Delete the folder 'Zarvelin3' and all its contents?");

    click (box, "Do It!");

    EXPECT_FALSE (presetFolder.exists());
    EXPECT_EQ (viewer->presetCount, 0);
    EXPECT_EQ (viewer->tree.getNumChildren(), 0);
    EXPECT_FALSE (isOpenIn (box, *viewer));
}

TEST_F (DeleteModal, CancelClosesWithoutTouchingDiskOrBrowser)
{
    const auto* columnBefore = viewer->columns[0];
    auto& box = openDeleteBox (path ("Bass"));
    writeUnlistedPreset();

    click (box, "Cancel");

    EXPECT_TRUE (presetFolder.getChildFile ("Bass/Sub.vnpreset").existsAsFile());
    EXPECT_FALSE (rescanned());
    EXPECT_EQ (viewer->columns[0], columnBefore);
    EXPECT_FALSE (isOpenIn (box, *viewer));
}

// Folders nested below the folder until their full path is longer than the system accepts: the
// file API can neither reach nor remove the deepest ones, so the folder cannot be emptied.
void nestBeyondPathLimit (const juce::File& folder)
{
    const std::string level (200, 'n');
    auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);

    for (int depth = 0; fd >= 0 && depth < PATH_MAX / 200 + 2; ++depth)
    {
        ::mkdirat (fd, level.c_str(), 0755);
        const auto next = ::openat (fd, level.c_str(), O_DIRECTORY | O_RDONLY);
        ::close (fd);
        fd = next;
    }

    ASSERT_GE (fd, 0);
    ::close (fd);
}

// Removes a tree however deep, level by level relative to its parent.
void removeTree (int parentFd, const char* name)
{
    const auto fd = ::openat (parentFd, name, O_DIRECTORY | O_RDONLY | O_NOFOLLOW);

    if (fd >= 0)
    {
        auto* dir = ::fdopendir (fd);

        while (auto* entry = ::readdir (dir))
        {
            const std::string child (entry->d_name);

            if (child == "." || child == "..")
                continue;

            if (entry->d_type == DT_DIR)
                removeTree (fd, child.c_str());
            else
                ::unlinkat (fd, child.c_str(), 0);
        }

        ::closedir (dir);
    }

    ::unlinkat (parentFd, name, AT_REMOVEDIR);
}

// Failures that the superuser meets too: a file of the process table, and a folder that cannot
// be emptied.
TEST_F (DeleteModal, AFailedDeletionKeepsTheBoxOpenAndTheBrowserAsItWas)
{
    const auto locked = presetFolder.getChildFile ("Locked");
    dialog_test::writePreset (locked.getChildFile ("Keep.vnpreset"), "Keep");
    nestBeyondPathLimit (locked);
    openBrowser();
    const auto before = listed();
    ASSERT_TRUE (before.contains (locked.getChildFile ("Keep.vnpreset").getFullPathName()));

    const struct
    {
        juce::String target;
        const char* question;
    } cases[] = {
        { "/proc/self/status", "Delete preset 'status'?" },
        { locked.getFullPathName(), "Delete the folder 'Locked' and all its contents?" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        auto& box = openDeleteBox (c.target);
        writeUnlistedPreset();

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            click (box, "Do It!");

            EXPECT_TRUE (juce::File (c.target).exists());
            EXPECT_TRUE (isOpenIn (box, *viewer));
            EXPECT_EQ (box.question(), c.question);
            EXPECT_EQ (listed(), before);
        }

        unlisted.deleteFile();
    }

    const auto parentFd = ::open (presetFolder.getFullPathName().toRawUTF8(), O_DIRECTORY | O_RDONLY);
    removeTree (parentFd, "Locked");
    ::close (parentFd);
    EXPECT_FALSE (locked.exists());
}

TEST_F (DeleteModal, LaysOutAndPaintsInTheBrowsersUnit)
{
    auto& box = openDeleteBox (lead.getFullPathName());
    auto& doIt = button (box, "Do It!");
    auto& cancel = button (box, "Cancel");

    EXPECT_EQ (doIt.getBounds(), juce::Rectangle<int> (266, 255, 70, 21));
    EXPECT_EQ (cancel.getBounds(), juce::Rectangle<int> (364, 255, 70, 21));
    EXPECT_EQ (doIt.getAlpha(), 0.0f);

    cancel.setState (juce::Button::buttonDown);
    const auto alone = box.createComponentSnapshot (box.getLocalBounds(), false);

    const juce::Colour box29 = Palette::darkBackground;
    const auto dimmed = Palette::darkBackground.withAlpha ((juce::uint8) 0xbf).getARGB();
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

    for (const auto& p : probes)
        EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (juce::Colour (pixel (alone, p.x, p.y)), juce::Colour (p.argb), 1)) << p.x << ", " << p.y;

    // Over the browser the dimming blends with its background.
    const auto composed = paintBrowser();
    const auto dimmedBrowser = Palette::browserBackground.overlaidWith (juce::Colour (dimmed));
    EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (juce::Colour (pixel (composed, 5, 5)), dimmedBrowser, 1));
}
} // namespace
