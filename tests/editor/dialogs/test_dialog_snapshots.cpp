// The delete box and the save panel over a 700 x 600 browser, painted with the plug-in's
// look-and-feel and written as PNGs for a person to look at.

#include "dialog_test_support.h"
#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetViewerDeleteModal.h"
#include "editor/look/Palette.h"

namespace
{
// Pixels in the area close to the given colour: where text of that colour was drawn.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (colour_probe::colourNearWithExactAlpha (juce::Colour (dialog_test::pixel (image, x, y)), colour, 1))
                ++count;

    return count;
}

class DialogSnapshots : public dialog_test::PresetBrowserFixture
{
};

TEST_F (DialogSnapshots, DeleteBoxAsksItsQuestionInsideTheBox)
{
    viewer->selectedPath = lead.getFullPathName();
    click (*viewer, "4");
    const auto image = paintBrowser();
    dialog_test::writeSnapshot (image, "browser-delete-box.png");

    // Question and warning lines, 3 units in from the box and 3.5 units apart.
    EXPECT_GT (pixelsNear (image, { 196, 171, 308, 21 }, Palette::lightText), 50);
    EXPECT_GT (pixelsNear (image, { 196, 196, 308, 21 }, Palette::orange), 50);
    EXPECT_EQ (pixelsNear (image, { 196, 218, 308, 30 }, Palette::lightText), 0);
    EXPECT_GT (pixelsNear (image, viewer->deleteModal->findChildWithID ("Do It!")->getBounds(),
                           Palette::lightText), 10);
}

TEST_F (DialogSnapshots, SavePanelShowsItsTargetHintsAndCaptions)
{
    viewer->selectedPath = lead.getFullPathName();
    click (*viewer, "5");
    const auto image = paintBrowser();
    dialog_test::writeSnapshot (image, "browser-save-panel.png");

    // Panel at (100, 100); lines at x 7, 420 wide, rows 7 and 63 (units 1 and 9), 28 high.
    EXPECT_GT (pixelsNear (image, { 107, 107, 420, 28 }, Palette::lightText), 50);
    EXPECT_GT (pixelsNear (image, { 107, 163, 420, 28 }, Palette::darkBackground.overlaidWith (Palette::dimText)), 50);
    EXPECT_GT (pixelsNear (image, viewer->savePanel->findChildWithID ("COMMIT")->getBounds() + juce::Point<int> (100, 100),
                           Palette::lightText), 10);
}
} // namespace
