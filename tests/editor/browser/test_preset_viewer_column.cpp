// The browser's list columns: row heights, click rules, selection reports to the panel.

#include "browser_test_support.h"
#include "editor/look/Palette.h"

namespace
{
using browser_test::BrowserFixture;
using browser_test::clickListRow;
using browser_test::writePreset;

// A panel that records what its columns report instead of acting on it.
class RecordingViewer : public PresetViewer
{
public:
    using PresetViewer::PresetViewer;

    // The base version is not called, so a click leaves nothing but a line here. A valid node
    // reads "Beta@0", its name and the column; an invalid one reads "<empty>".
    void itemSelected (juce::ValueTree node, int column) override
    {
        reports.add (node.isValid() ? node["name"].toString() + "@" + juce::String (column) : "<empty>");
    }

    // Reports in order of arrival. One click can add two, so the order and the repeats are part of
    // what is checked.
    juce::StringArray reports;
};

class ColumnClicks : public BrowserFixture
{
protected:
    // The files are written before the browser opens, as it lists what it finds then. The rows
    // come out as Alpha, Beta, Folder, Gamma: folders are sorted in among the presets.
    void SetUp() override
    {
        for (auto name : { "Alpha", "Beta", "Gamma" })
            writePreset (library.getChildFile (juce::String (name) + ".vnpreset"), name);

        library.getChildFile ("Folder").createDirectory();
        openBrowser();
    }

    juce::ListBox& list() { return *column (0).listBox; }
};

TEST_F (ColumnClicks, RowHeightAndScrollBarFollowTheUnit)
{
    // Rows are four units high, with 0.2 (0.8) giving 1. The thicknesses fit one and a half units
    // rounded down: 10.5 gives 10 and 31.5 gives 31. A thickness of -1 means the default, where
    // that product falls below one pixel.
    const struct { float unit; int rowHeight; int thickness; } cases[] = {
        { 7.0f, 28, 10 }, { 0.2f, 1, -1 }, { 21.0f, 84, 31 }, { 0.5f, 2, -1 },
    };
    // Asked of a fresh list box, so the test holds whatever default the look and feel sets.
    const int defaultThickness = juce::ListBox().getViewport()->getScrollBarThickness();

    for (const auto& c : cases)
    {
        auto& col = column (0);
        col.unit = c.unit;
        // A changed unit takes effect at the next layout, so resized() is called by hand.
        col.resized();
        EXPECT_EQ (col.listBox->getRowHeight(), c.rowHeight) << c.unit;
        EXPECT_EQ (col.listBox->getViewport()->getScrollBarThickness(), c.thickness < 0 ? defaultThickness : c.thickness)
            << c.unit;
        EXPECT_EQ (col.listBox->getBounds(), col.getLocalBounds());
    }
}

TEST_F (ColumnClicks, ListsTheNodesChildrenWithTransparentBackground)
{
    auto& col = column (0);
    EXPECT_EQ (col.getNumRows(), 4);
    EXPECT_EQ (col.listBox->findColour (juce::ListBox::backgroundColourId),
               Palette::darkBackground.withAlpha ((juce::uint8) 0x00));
    EXPECT_EQ (col.listBox->findColour (juce::ListBox::textColourId), Palette::lightText);
    EXPECT_EQ (col.listBox->getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId),
               Palette::orange.withAlpha ((juce::uint8) 0x1a));

    // A column over an invalid tree must report no rows instead of failing.
    PresetViewerColumn empty (viewer.get(), juce::ValueTree(), 0);
    EXPECT_EQ (empty.getNumRows(), 0);
}

TEST_F (ColumnClicks, ReportsEachClickByTheRulesOfSelectionAndMovement)
{
    RecordingViewer recorder (processor, &editor, &processor.presetFolder);
    recorder.unit = 7.0f;
    recorder.setBounds (0, 0, 700, 600);
    auto& list = *recorder.columns[0]->listBox;

    // Rows: 0 Alpha, 1 Beta, 2 Folder, 3 Gamma; each case follows the one before.
    const struct { const char* what; int row; juce::ModifierKeys mods; float dx; juce::StringArray expected; } cases[] = {
        { "a new row: selection change, then the click", 1, {}, 0.0f, { "Beta@0", "Beta@0" } },
        { "the selected row again: the click alone", 1, {}, 0.0f, { "Beta@0" } },
        { "the selected row, released a pixel away", 1, {}, 1.0f, {} },
        { "another row, released a pixel away: picked on the press, before the movement", 3, {}, 1.0f,
          { "Gamma@0", "Gamma@0" } },
        { "ctrl-click the only selected row: cleared, then the click", 3, juce::ModifierKeys::ctrlModifier, 0.0f,
          { "<empty>", "Gamma@0" } },
        { "ctrl-click adds a row", 0, juce::ModifierKeys::ctrlModifier, 0.0f, { "Alpha@0", "Alpha@0" } },
        { "shift-click selects a range, the last row reported", 2, juce::ModifierKeys::shiftModifier, 0.0f,
          { "Folder@0", "Folder@0" } },
    };

    // The selection carries over from case to case and only the reports are cleared, so the cases
    // cannot be reordered. An unselected row reacts to the press, a selected one waits for the
    // release, and there a single pixel of movement cancels the report.
    for (const auto& c : cases)
    {
        recorder.reports.clear();
        clickListRow (list, c.row, c.mods, c.dx);
        EXPECT_EQ (recorder.reports, c.expected) << c.what;
    }

    // The ctrl-click left row 0 selected and the shift-click extended that to row 2, which makes
    // rows 0 to 2.
    EXPECT_EQ (list.getNumSelectedRows(), 3);
}

TEST_F (ColumnClicks, DoubleClickPicksTheRowAndHidesTheBrowser)
{
    // The last argument is the click count. Beta is both loaded and remembered as the selected
    // path before the browser hides.
    clickListRow (list(), 1, {}, 0.0f, 2);

    EXPECT_FALSE (viewer->isVisible());
    EXPECT_EQ (processor.currentPresetName, "Beta");
    EXPECT_EQ (viewer->selectedPath, library.getChildFile ("Beta.vnpreset").getFullPathName());

    // The first double-click hid the browser, so it is shown again to see whether the next one,
    // released a pixel away, leaves it open.
    viewer->setVisible (true);
    clickListRow (list(), 0, {}, 1.0f, 2);
    EXPECT_TRUE (viewer->isVisible());
}
} // namespace
