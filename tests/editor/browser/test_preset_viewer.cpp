// The browser panel: layout, picking in columns, menu labels, the seven menu items.

#include "browser_test_support.h"

#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetViewerDeleteModal.h"

namespace
{
using browser_test::BrowserFixture;
using browser_test::writePreset;

// The same number is the position in menuButtons and the component ID of the button, so order
// matters here.
enum { copyItem, pasteItem, importItem, exportItem, deleteItem, saveItem, closeItem };

class PresetViewerPanel : public BrowserFixture
{
protected:
    void SetUp() override
    {
        // The tree stops below the third level, so Deep is listed but appears empty, and neither
        // preset inside it gets a number. That leaves Round as number 0 and Bright as number 1,
        // which the tests below count on.
        writePreset (library.getChildFile ("Bass/Sub/Deep/Deeper/x.vnpreset"), "Too Deep");
        writePreset (library.getChildFile ("Bass/Sub/Deep/d.vnpreset"), "Deep One");
        writePreset (library.getChildFile ("Bass/Round.vnpreset"), "Round", { { 20, 0.5 } });
        writePreset (library.getChildFile ("Lead/Bright.vnpreset"), "Bright", { { 20, 0.75 } });
        openBrowser();
    }

    juce::StringArray menuLabels() const
    {
        juce::StringArray labels;

        for (auto* button : viewer->menuButtons)
            labels.add (button->getName());

        return labels;
    }

    juce::String label (int item) const { return viewer->menuButtons[item]->getName(); }
};

TEST_F (PresetViewerPanel, MenuStartsWithSevenItemsAndThePresetFolderSelected)
{
    EXPECT_EQ (menuLabels(), juce::StringArray ({ "Copy To Clipboard", "Paste From Clipboard", "Import Preset / Zip",
                                                  "Export Folder As Zip", "Delete Folder", "Save Preset", "Close" }));

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (viewer->menuButtons[i]->getComponentID(), juce::String (i));
        // A fully transparent component still receives clicks in JUCE, so the buttons work without
        // being seen.
        EXPECT_EQ (viewer->menuButtons[i]->getAlpha(), 0.0f);
    }

    // With nothing picked, save and export therefore act on the top of the library.
    EXPECT_EQ (viewer->selectedPath, library.getFullPathName());
}

TEST_F (PresetViewerPanel, LaysOutMenuAndColumnsAt700By600)
{
    pickRow (0, "Bass");
    pickRow (1, "Sub");
    ASSERT_EQ (viewer->columns.size(), 3);

    EXPECT_EQ (viewer->menuButtons[0]->getBounds(), juce::Rectangle<int> (600, 10, 90, 39));

    for (auto* button : viewer->menuButtons)
    {
        EXPECT_EQ (button->getX(), 600);
        EXPECT_EQ (button->getWidth(), 90);
        EXPECT_EQ (button->getHeight(), 39);
    }

    // Columns repeat every 200 pixels from 7, so the third starts at 7 + 2 * 200 = 407. A width of
    // 186 leaves 14 pixels before the next one, and a height of 572 leaves 14 above and below in
    // 600.
    const int columnX[] = { 7, 207, 407 };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (column (i).getBounds(), juce::Rectangle<int> (columnX[i], 14, 186, 572)) << i;
        EXPECT_EQ (column (i).unit, 7.0f);
        EXPECT_EQ (column (i).columnIndex, i);
    }
}

TEST_F (PresetViewerPanel, FourthColumnIsEmptyAndLeavesTheMenuClickable)
{
    pickRow (0, "Bass");
    pickRow (1, "Sub");
    pickRow (2, "Deep");
    ASSERT_EQ (viewer->columns.size(), 4);

    // Deep holds a preset on disk, but the tree did not read that far.
    EXPECT_EQ (column (3).getNumRows(), 0);
    EXPECT_EQ (column (3).getX(), 607);
    // The column spans 607 to 793 and so covers the menu at 600 to 690. The first button has its
    // centre at x 645, inside the column, and must still be the component found there.
    EXPECT_GT (column (3).getRight(), viewer->getWidth());

    for (auto* button : viewer->menuButtons)
        EXPECT_EQ (viewer->getComponentAt (button->getBounds().getCentre()), button) << button->getName();
}

TEST_F (PresetViewerPanel, PickingAFolderToTheLeftClosesTheColumnsRightOfIt)
{
    pickRow (0, "Bass");
    pickRow (1, "Sub");
    ASSERT_EQ (viewer->columns.size(), 3);

    // Column 1 is replaced and not just cut back: it now shows Lead, and column 2 with the
    // contents of Sub is gone.
    pickRow (0, "Lead");
    ASSERT_EQ (viewer->columns.size(), 2);
    EXPECT_EQ (column (1).node["name"].toString(), "Lead");
    EXPECT_EQ (column (1).columnIndex, 1);
    EXPECT_EQ (viewer->selectedPath, library.getChildFile ("Lead").getFullPathName());
}

TEST_F (PresetViewerPanel, PickingAPresetLoadsItAndRelabelsExportAndDelete)
{
    pickRow (0, "Lead");
    pickRow (1, "Bright");

    EXPECT_EQ (processor.currentPresetName, "Bright");
    EXPECT_FLOAT_EQ (processor.getParameter (20), 0.75f);
    EXPECT_EQ (processor.currentPresetIndex, 1);
    EXPECT_EQ (viewer->selectedPath, library.getChildFile ("Lead/Bright.vnpreset").getFullPathName());
    EXPECT_EQ (label (exportItem), "Export Single Preset");
    EXPECT_EQ (label (deleteItem), "Delete Preset");
    // A preset has nothing to list, so picking it opens no further column.
    EXPECT_EQ (viewer->columns.size(), 2);

    pickRow (0, "Bass");
    EXPECT_EQ (label (exportItem), "Export Folder As Zip");
    EXPECT_EQ (label (deleteItem), "Delete Folder");
}

TEST_F (PresetViewerPanel, PickingAPresetThatDoesNotOpenShowsTheErrorNameAndKeepsItsNumber)
{
    library.getChildFile ("Lead/Wrong Tag.vnpreset").replaceWithText ("<Root presetName=\"Wrong\" 20=\"0.1\"/>");
    // The file was written after the browser opened, so it needs a new scan to appear. The scan
    // lists it despite its root tag, as number 2 after Bright.
    viewer->rebuild();
    processor.setParameter (20, 0.4f);

    pickRow (0, "Lead");
    pickRow (1, "Wrong");

    EXPECT_EQ (processor.currentPresetName, "Error Loading Preset");
    // The index moves to the failed preset, so stepping goes on from there, while parameter 20
    // keeps 0.4 and does not take the 0.1 in the file.
    EXPECT_EQ (processor.currentPresetIndex, 2);
    EXPECT_FLOAT_EQ (processor.getParameter (20), 0.4f);
}

TEST_F (PresetViewerPanel, AnEmptyNodeIsTakenLikeAPresetWithAnEmptyPath)
{
    pickRow (0, "Bass");
    // Numbers 0 and 1 are the valid ones, so the 0 expected below cannot be left over from before.
    processor.currentPresetIndex = 2;
    column (0).listBox->deselectAllRows();

    EXPECT_EQ (viewer->selectedPath, "");
    EXPECT_EQ (processor.currentPresetName, "Error Loading Preset");
    EXPECT_EQ (processor.currentPresetIndex, 0);
    EXPECT_EQ (label (exportItem), "Export Single Preset");
    EXPECT_EQ (label (deleteItem), "Delete Preset");

    // With an empty path there is nothing to delete, and no box may open.
    clickMenu (deleteItem);
    EXPECT_EQ (viewer->deleteModal, nullptr);

    clickMenu (saveItem);
    ASSERT_NE (viewer->savePanel, nullptr);
    EXPECT_EQ (viewer->savePanel->getTargetFolder(), library.getFullPathName());
    // Saving replaces the empty selection with the preset folder, so the panel and the viewer
    // agree on the target.
    EXPECT_EQ (viewer->selectedPath, library.getFullPathName());
}

TEST_F (PresetViewerPanel, RebuildKeepsSelectionAndLabelsButLeavesOnlyColumnZero)
{
    pickRow (0, "Lead");
    pickRow (1, "Bright");
    // The selected file vanishes, yet the selection and its labels must stay as they are: a
    // rebuild does not check them against the disk.
    library.getChildFile ("Lead/Bright.vnpreset").deleteFile();

    viewer->rebuild();
    // Lays out the single remaining column, which has to land where column zero always is at this
    // size.
    viewer->resized();

    EXPECT_EQ (viewer->columns.size(), 1);
    EXPECT_EQ (viewer->selectedPath, library.getChildFile ("Lead/Bright.vnpreset").getFullPathName());
    EXPECT_EQ (label (exportItem), "Export Single Preset");
    EXPECT_EQ (column (0).getBounds(), juce::Rectangle<int> (7, 14, 186, 572));
}

TEST_F (PresetViewerPanel, CopyAndPasteGoThroughTheClipboardAndHideThePanel)
{
    processor.setParameter (20, 0.3f);
    processor.currentPresetName = "Copied";
    clickMenu (copyItem);

    juce::String expected;
    // Nothing has changed since the click, so the processor must produce the same text again.
    processor.presetToText (expected);
    EXPECT_EQ (clipboard.text, expected);
    EXPECT_FALSE (viewer->isVisible());

    // Both values are changed first, so that only a working paste can bring them back. The panel
    // is shown again because copying hid it.
    processor.setParameter (20, 0.9f);
    processor.currentPresetName = "Changed";
    viewer->setVisible (true);
    clickMenu (pasteItem);

    EXPECT_FLOAT_EQ (processor.getParameter (20), 0.3f);
    EXPECT_EQ (processor.currentPresetName, "Copied");
    EXPECT_FALSE (viewer->isVisible());
}

TEST_F (PresetViewerPanel, PastingTextThatIsNoPresetChangesNothingAndStillHides)
{
    processor.setParameter (20, 0.6f);
    processor.currentPresetName = "Kept";

    // No markup, a foreign root tag and no text at all. The second would set parameter 20 to 0.1
    // if it were applied.
    for (auto text : { "just words", "<Root presetName=\"Other\" 20=\"0.1\"/>", "" })
    {
        viewer->setVisible (true);
        clipboard.text = text;
        clickMenu (pasteItem);

        EXPECT_FLOAT_EQ (processor.getParameter (20), 0.6f) << text;
        EXPECT_EQ (processor.currentPresetName, "Kept") << text;
        EXPECT_FALSE (viewer->isVisible()) << text;
    }
}

TEST_F (PresetViewerPanel, CloseHidesAndKeepsColumnsAndSelection)
{
    pickRow (0, "Bass");
    clickMenu (closeItem);

    EXPECT_FALSE (viewer->isVisible());
    // Closing is not a rebuild: the column of Bass is still open when the panel is shown again.
    EXPECT_EQ (viewer->columns.size(), 2);
    EXPECT_EQ (viewer->selectedPath, library.getChildFile ("Bass").getFullPathName());
}

TEST_F (PresetViewerPanel, DeleteOpensOneBoxOverThePanelForTheSelection)
{
    pickRow (0, "Lead");
    clickMenu (deleteItem);

    ASSERT_NE (viewer->deleteModal, nullptr);
    auto* first = viewer->deleteModal.get();
    EXPECT_EQ (first->getParentComponent(), viewer.get());
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getBounds(), viewer->getLocalBounds());
    EXPECT_EQ (first->unit, 7.0f);
    EXPECT_TRUE (first->question().contains ("Lead"));

    // The box may be replaced by this click, so the pointer in first must not be used from here
    // on.
    clickMenu (deleteItem);
    EXPECT_NE (viewer->deleteModal.get(), nullptr);
    // The last child is drawn in front, so the box covers the columns and the menu.
    EXPECT_EQ (viewer->getIndexOfChildComponent (viewer->deleteModal.get()), viewer->getNumChildComponents() - 1);

    int boxes = 0;

    // Counting the children finds a first box left behind in the panel, which deleteModal alone
    // would not reveal.
    for (auto* child : viewer->getChildren())
        boxes += dynamic_cast<PresetViewer::PresetViewerDeleteModal*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (boxes, 1);
}

TEST_F (PresetViewerPanel, SaveOpensThePanelOnTheSelectedFolderOrPresetsFolder)
{
    // The cases share one browser and build on each other, so the one without a pick has to come
    // first. A picked preset gives its folder as the target and its own name as the suggestion;
    // otherwise the name is Default.
    const struct { const char* pick; const char* folder; const char* name; } cases[] = {
        { nullptr, "", "Default" },
        { "Lead", "Lead", "Default" },
        { "Bright", "Lead", "Bright" },
    };

    for (const auto& c : cases)
    {
        if (c.pick != nullptr)
        {
            pickRow (0, "Lead");

            if (juce::String (c.pick) == "Bright")
                pickRow (1, "Bright");
        }

        clickMenu (saveItem);
        ASSERT_NE (viewer->savePanel, nullptr);
        EXPECT_EQ (viewer->savePanel->getBounds(), juce::Rectangle<int> (100, 100, 500, 200)) << c.folder;
        EXPECT_EQ (viewer->savePanel->unit, 7.0f);
        EXPECT_EQ (viewer->savePanel->getParentComponent(), viewer.get());
        EXPECT_EQ (juce::File (viewer->savePanel->getTargetFolder()), library.getChildFile (c.folder)) << c.folder;
        EXPECT_EQ (viewer->savePanel->getPresetName(), c.name) << c.folder;
    }
}

TEST_F (PresetViewerPanel, SavePanelBoundsTruncateTheSeventhOfTheWidth)
{
    // One seventh of the width, rounded down, sets every number: 701 / 7 gives 100, so x and y are
    // 100, the width is 5 * 100 and the height 2 * 100. The height of the browser has no part in
    // it.
    const struct { int width, height; juce::Rectangle<int> expected; } cases[] = {
        { 350, 300, { 50, 50, 250, 100 } },
        { 701, 601, { 100, 100, 500, 200 } },
        { 2100, 1800, { 300, 300, 1500, 600 } },
    };

    for (const auto& c : cases)
    {
        openBrowser (c.width, c.height);
        clickMenu (saveItem);
        EXPECT_EQ (viewer->savePanel->getBounds(), c.expected) << c.width;
    }
}
} // namespace
