// Window sizes, where resized puts every child, and what a size change does to the processor and
// to an open browser or about splash.

#include "window_test_support.h"

#include "editor/browser/PresetViewer.h"
#include "editor/widgets/Krossover.h"
#include "editor/widgets/vnAboutSplash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Editor = ZarvelinOruAudioProcessorEditor;
using editor_test::EditorFixture;
using Bounds = juce::Rectangle<int>;

// Refers to the child by name because the test parameters are built before any editor exists. The
// name is turned into a component by childNamed once the test has its editor.
struct ChildBounds
{
    std::string child;
    Bounds expected;
};

// Turns a name from the tables into the component of the given editor. Indexed names consist of a
// prefix, a space and a number; the number is not range-checked, so a table row must stay within
// the array.
juce::Component& childNamed (Editor& e, const std::string& name)
{
    // Cuts off the prefix and parses the rest: "knob 12" leaves "12" and gives 12. std::stoi
    // throws if no digits follow.
    const auto indexAfter = [&name] (const char* prefix) { return std::stoi (name.substr (std::string (prefix).size())); };

    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with test.
    if (name.rfind ("knob ", 0) == 0)
        return e.knobs[(size_t) indexAfter ("knob ")];
    if (name.rfind ("power ", 0) == 0)
        return e.powerButtons[(size_t) indexAfter ("power ")];
    if (name.rfind ("engine ", 0) == 0)
        return e.engineButtons[(size_t) indexAfter ("engine ")];
    if (name == "resizeCorner")
        return *e.resizeCorner;
    if (name == "presetNameButton")
        return e.presetNameButton;
    if (name == "previousButton")
        return e.previousButton;
    if (name == "nextButton")
        return e.nextButton;
    if (name == "aboutButton")
        return e.aboutButton;
    if (name == "modeButton")
        return e.modeButton;
    if (name == "filterTypeButton")
        return e.filterTypeButton;

    // ADD_FAILURE records the error without leaving the function. A valid reference still has to
    // be returned, so the editor stands in and the test goes on to the next child.
    ADD_FAILURE() << "no child " << name;
    return e;
}

// One window size with the figures expected for it. In these cases the unit is a hundredth of the
// width and centreX is half the width rounded down, so 701 gives 7.01 and 350.
struct SizeCase
{
    int width, height;
    float unit;
    int centreX;
    std::vector<ChildBounds> children;
};

// Empty because each case builds its own EditorFixture from the size in its parameter; the class
// only gives the suite its name and parameter type.
class WindowLayout : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P (WindowLayout, PlacesEveryChildAtTheFiguresOfItsSize)
{
    const auto& size = GetParam();
    EditorFixture fixture (size.width, size.height);
    auto& editor = *fixture.editor;

    // If the window did not take the requested size, all the figures below would be off, so the
    // test stops here instead of reporting every child.
    ASSERT_EQ (editor.getWidth(), size.width);
    ASSERT_EQ (editor.getHeight(), size.height);
    // An exact float comparison: the editor's unit has to be the very float that the literal in
    // the table gives, for instance 7.01f.
    EXPECT_EQ (editor.unit, size.unit);
    EXPECT_EQ (editor.centreX, size.centreX);

    // Checks just the children listed for this size. Knob 0 shows the truncation: its left edge
    // lies 38 units left of centreX, so 350 - 266 = 84 at width 700, but 350 - 266.38 = 83.62 is
    // cut to 83 at width 701. Its size, 8 units, is 56.08 there and stays 56.
    for (const auto& child : size.children)
        EXPECT_EQ (childNamed (editor, child.child).getBounds(), child.expected) << child.child;
}

// The figures of the default, smallest, largest and an odd width, with the truncations each
// value goes through on its own.
INSTANTIATE_TEST_SUITE_P (
    Sizes, WindowLayout,
    ::testing::Values (
        SizeCase { 700, 600, 7.0f, 350,
                   {
                       { "resizeCorner", { 686, 586, 14, 14 } },
                       { "knob 0", { 84, 294, 56, 56 } },
                       { "knob 1", { 84, 364, 56, 56 } },
                       { "knob 2", { 84, 434, 56, 56 } },
                       { "knob 3", { 84, 504, 56, 56 } },
                       { "knob 4", { 224, 294, 56, 56 } },
                       { "knob 7", { 224, 504, 56, 56 } },
                       { "knob 8", { 364, 294, 56, 56 } },
                       { "knob 11", { 364, 504, 56, 56 } },
                       { "knob 12", { 504, 154, 56, 56 } },
                       { "knob 13", { 630, 154, 56, 56 } },
                       { "knob 17", { 504, 294, 56, 56 } },
                       { "knob 18", { 504, 364, 56, 56 } },
                       { "knob 19", { 630, 364, 56, 56 } },
                       { "knob 16", { 504, 434, 56, 56 } },
                       { "knob 20", { 630, 434, 56, 56 } },
                       { "knob 14", { 504, 504, 56, 56 } },
                       { "knob 15", { 630, 504, 56, 56 } },
                       { "presetNameButton", { 287, 7, 126, 28 } },
                       { "previousButton", { 266, 15, 10, 10 } },
                       { "nextButton", { 420, 15, 10, 10 } },
                       { "aboutButton", { 595, 0, 112, 42 } },
                       { "power 0", { 119, 231, 21, 21 } },
                       { "power 1", { 259, 231, 21, 21 } },
                       { "power 2", { 399, 231, 21, 21 } },
                       { "engine 0", { 14, 255, 133, 35 } },
                       { "engine 1", { 154, 255, 133, 35 } },
                       { "engine 2", { 294, 255, 133, 35 } },
                       { "modeButton", { 434, 217, 126, 70 } },
                       { "filterTypeButton", { 560, 217, 126, 70 } },
                   } },
        SizeCase { 350, 300, 3.5f, 175,
                   {
                       { "resizeCorner", { 343, 293, 7, 7 } },
                       { "knob 0", { 42, 147, 28, 28 } },
                       { "knob 15", { 315, 252, 28, 28 } },
                       { "presetNameButton", { 143, 3, 63, 14 } },
                       { "previousButton", { 133, 7, 5, 5 } },
                       { "nextButton", { 210, 7, 5, 5 } },
                       { "aboutButton", { 297, 0, 56, 21 } },
                       { "power 0", { 59, 115, 10, 10 } },
                       { "power 1", { 129, 115, 10, 10 } },
                       { "power 2", { 199, 115, 10, 10 } },
                       { "engine 0", { 7, 127, 66, 17 } },
                       { "engine 1", { 77, 127, 66, 17 } },
                       { "engine 2", { 147, 127, 66, 17 } },
                       { "modeButton", { 217, 108, 63, 35 } },
                       { "filterTypeButton", { 280, 108, 63, 35 } },
                   } },
        SizeCase { 2100, 1800, 21.0f, 1050,
                   {
                       { "resizeCorner", { 2058, 1758, 42, 42 } },
                       { "knob 0", { 252, 882, 168, 168 } },
                       { "knob 13", { 1890, 462, 168, 168 } },
                       { "previousButton", { 798, 47, 31, 31 } },
                       { "nextButton", { 1260, 47, 31, 31 } },
                       { "aboutButton", { 1785, 0, 336, 126 } },
                       { "power 0", { 357, 693, 63, 63 } },
                       { "power 2", { 1197, 693, 63, 63 } },
                       { "engine 0", { 42, 766, 399, 105 } },
                       { "engine 2", { 882, 766, 399, 105 } },
                   } },
        SizeCase { 701, 601, 7.01f, 350,
                   {
                       { "resizeCorner", { 686, 586, 14, 14 } },
                       { "knob 0", { 83, 294, 56, 56 } },
                       { "knob 4", { 223, 294, 56, 56 } },
                       { "power 0", { 118, 231, 21, 21 } },
                       { "power 1", { 258, 231, 21, 21 } },
                       { "power 2", { 398, 231, 21, 21 } },
                       { "engine 0", { 13, 255, 133, 35 } },
                       { "engine 1", { 153, 255, 133, 35 } },
                       { "engine 2", { 293, 255, 133, 35 } },
                       { "aboutButton", { 595, 0, 112, 42 } },
                   } }),
    [] (const auto& info) { return std::to_string (info.param.width) + "x" + std::to_string (info.param.height); });

TEST (WindowSize, ConstrainerLimitsDragsToTheRangeAtTheStoredRatio)
{
    EditorFixture fixture;
    auto& constrainer = fixture.editor->constrainer;

    EXPECT_EQ (constrainer.getMinimumWidth(), 350);
    EXPECT_EQ (constrainer.getMinimumHeight(), 300);
    EXPECT_EQ (constrainer.getMaximumWidth(), 2100);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1800);
    // The ratio is 7 to 6, as in 700 by 600. The comparison is exact, so the rounded literal has
    // to match the one stored in the constrainer.
    EXPECT_EQ (constrainer.getFixedAspectRatio(), 1.16666667);

    struct Drag
    {
        Bounds requested, expected;
    };
    // The first two requests exceed the limits in both directions. The third is within them but
    // has the wrong shape: the width is kept and the height follows as 1400 / 1.16666667 = 1200.
    for (const auto& drag : { Drag { { 0, 0, 3000, 3000 }, { 0, 0, 2100, 1800 } },
                              Drag { { 0, 0, 100, 100 }, { 0, 0, 350, 300 } },
                              Drag { { 0, 0, 1400, 1000 }, { 0, 0, 1400, 1200 } } })
    {
        // The four flags stand for top, left, bottom and right. Stretching bottom and right is
        // what dragging the lower right corner does, and it leaves the top left position fixed.
        constrainer.setBoundsForComponent (fixture.editor.get(), drag.requested, false, false, true, true);
        EXPECT_EQ (fixture.editor->getBounds(), drag.expected) << "requested " << drag.requested.toString();
        // The processor must learn the corrected size, not the requested one, because the next
        // window opens from these two values.
        EXPECT_EQ (fixture.processor.editorWidth, drag.expected.getWidth());
        EXPECT_EQ (fixture.processor.editorHeight, drag.expected.getHeight());
    }
}

TEST (WindowSize, TheCornerIsAnInvisibleDragAreaOnTheEditorsConstrainer)
{
    EditorFixture fixture;
    auto& corner = *fixture.editor->resizeCorner;

    EXPECT_EQ (corner.getParentComponent(), fixture.editor.get());
    EXPECT_TRUE (corner.isVisible());
    // Alpha 0 hides the corner without making it invisible in JUCE's sense, so it can still
    // receive the mouse.
    EXPECT_EQ (corner.getAlpha(), 0.0f);
    EXPECT_FALSE (fixture.editor->isResizable()) << "the base class's own resizing stays off";
}

TEST (WindowSize, ANewWindowOpensAtTheSizeThePreviousOneWasGiven)
{
    EditorFixture fixture;
    // A size with the 7 to 6 ratio that differs from the default 700 by 600, so a reopened window
    // cannot pass by falling back to the default.
    fixture.editor->setSize (840, 720);
    EXPECT_EQ (fixture.processor.editorWidth, 840);
    EXPECT_EQ (fixture.processor.editorHeight, 720);

    // Destroys the editor while the processor lives on, which is how a host closes a plugin
    // window.
    fixture.editor.reset();
    EXPECT_EQ (fixture.processor.editorWidth, 840) << "closing the window writes nothing";

    {
        // Built from the same processor, which is the only link between the closed window and this
        // one. The inner scope closes it again before the second processor is made.
        window_test::HostWindow reopened (fixture.processor);
        ASSERT_NE (dynamic_cast<Editor*> (reopened.editor.get()), nullptr);
        EXPECT_EQ (reopened.editor->getWidth(), 840);
        EXPECT_EQ (reopened.editor->getHeight(), 720);
    }

    // A second processor must start at the default size, which shows that the size is kept per
    // instance and not shared.
    ZarvelinOruAudioProcessor another;
    window_test::HostWindow fresh (another);
    EXPECT_EQ (fresh.editor->getWidth(), 700);
    EXPECT_EQ (fresh.editor->getHeight(), 600);
}

// The limits apply to dragging, not to opening: 200 is below the minimum width of 350 and 200 by
// 900 is far from the 7 to 6 ratio, yet both figures are kept.
TEST (WindowSize, AStoredSizeOutsideTheLimitsIsAppliedUnchanged)
{
    EditorFixture fixture (200, 900);
    EXPECT_EQ (fixture.editor->getWidth(), 200);
    EXPECT_EQ (fixture.editor->getHeight(), 900);
    // The unit comes from the width alone, 200 / 100 = 2; the unusual height has no part in it.
    EXPECT_EQ (fixture.editor->unit, 2.0f);
}

// The editor sits inside a host window at some offset: the overlays take its own local area.
class Overlays : public ::testing::Test
{
protected:
    // Puts the editor at (30, 45) inside a larger parent so that its own coordinates differ from
    // its parent's. An overlay placed with the editor's bounds instead of its local area would
    // start at (30, 45) and fail the tests, while at offset zero the mistake would go unseen.
    Overlays()
    {
        hostWindow.setBounds (0, 0, 1000, 900);
        hostWindow.addAndMakeVisible (*fixture.editor);
        fixture.editor->setTopLeftPosition (30, 45);
    }

    // The host window does not own the editor. Members are destroyed in reverse order, so
    // hostWindow goes before the fixture, and the editor is detached here while both still exist.
    ~Overlays() override { hostWindow.removeChildComponent (fixture.editor.get()); }

    EditorFixture fixture;
    juce::Component hostWindow;
};

TEST_F (Overlays, BrowserAndSplashCoverTheEditorInItsOwnCoordinates)
{
    auto& editor = *fixture.editor;
    window_test::click (editor.presetNameButton);
    ASSERT_TRUE (editor.presetViewer->isVisible());
    EXPECT_EQ (editor.presetViewer->getBounds(), Bounds (0, 0, 700, 600));

    window_test::click (editor.aboutButton);
    // Stops the test on a null pointer, since the next line dereferences the splash.
    ASSERT_NE (editor.aboutSplash, nullptr);
    EXPECT_EQ (editor.aboutSplash->getBounds(), Bounds (0, 0, 700, 600));
}

TEST_F (Overlays, ResizingKeepsAnOpenBrowserCoveringTheEditorInTheNewUnit)
{
    auto& editor = *fixture.editor;
    window_test::click (editor.presetNameButton);
    ASSERT_TRUE (editor.presetViewer->isVisible());
    // Records the unit before the resize, so that the later value of 21 is known to come from the
    // size change.
    EXPECT_EQ (editor.presetViewer->unit, 7.0f);

    // Three times the default in each direction. The browser is already open, so it has to be laid
    // out again by the resize and not by being opened.
    editor.setSize (2100, 1800);
    EXPECT_EQ (editor.presetViewer->getBounds(), Bounds (0, 0, 2100, 1800));
    EXPECT_EQ (editor.presetViewer->unit, 21.0f);
    // Column 0 and the first menu item in the unit 21 and the panel width 2100 (a seventh is 300).
    ASSERT_GE (editor.presetViewer->columns.size(), 1);
    // Two sevenths of the panel are 600. Taking one unit of 21 off each side leaves a width of 558
    // starting at x 21, and taking two units off top and bottom leaves 1800 - 84 = 1716. The menu
    // fills the last seventh, from 2100 - 300 = 1800.
    EXPECT_EQ (editor.presetViewer->columns[0]->getBounds(), Bounds (21, 42, 558, 1716));
    EXPECT_EQ (editor.presetViewer->menuButtons[0]->getBounds(), Bounds (1800, 32, 270, 117));
}

TEST_F (Overlays, ResizingKeepsAnOpenSplashCoveringTheEditor)
{
    auto& editor = *fixture.editor;
    window_test::click (editor.aboutButton);
    ASSERT_NE (editor.aboutSplash, nullptr);

    // Shrinks the window, the opposite direction to the browser test, so a splash that kept its
    // old size would stick out over the editor.
    editor.setSize (350, 300);
    EXPECT_EQ (editor.aboutSplash->getBounds(), Bounds (0, 0, 350, 300));
}

TEST (PresetBrowserBounds, ColumnsAndMenuAtTheDefaultSize)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    window_test::click (editor.presetNameButton);
    auto& viewer = *editor.presetViewer;
    ASSERT_TRUE (viewer.isVisible());

    // Open three columns: a folder of the root, then a folder inside it.
    const auto firstFolderIn = [] (const juce::ValueTree& parent)
    {
        // Looks at direct children only and takes the first folder. With none found the lambda
        // returns an invalid tree, which the callers check before going on.
        for (const auto& child : parent)
            if (child.hasType ("Folder"))
                return child;
        return juce::ValueTree();
    };
    const auto outer = firstFolderIn (viewer.tree);
    ASSERT_TRUE (outer.isValid());
    // The second argument is the column in which the choice is made. Choosing a folder in column 0
    // opens column 1, and choosing one there opens column 2, so the calls must come in this order.
    viewer.itemSelected (outer, 0);
    const auto inner = firstFolderIn (outer);
    ASSERT_TRUE (inner.isValid()) << "the factory library has a folder inside a folder";
    viewer.itemSelected (inner, 1);

    ASSERT_EQ (viewer.columns.size(), 3);
    // Columns are two sevenths of the width apart, 200 at width 700, and start one unit in: 7,
    // 207, 407. One unit off each side gives the width 200 - 14 = 186.
    const int columnX[] = { 7, 207, 407 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (viewer.columns[i]->getBounds(), Bounds (columnX[i], 14, 186, 572)) << "column " << i;

    ASSERT_EQ (viewer.menuButtons.size(), 7);
    EXPECT_EQ (viewer.menuButtons[0]->getBounds(), Bounds (600, 10, 90, 39));
    // All items share the left edge, width and height; the vertical position is checked for the
    // first item alone.
    for (auto* item : viewer.menuButtons)
    {
        EXPECT_EQ (item->getX(), 600);
        EXPECT_EQ (item->getWidth(), 90);
        EXPECT_EQ (item->getHeight(), 39);
    }
}

TEST (ChildOrder, BrowserLiesAboveEveryWidgetAndTheSplashAboveTheBrowser)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& viewer = *editor.presetViewer;
    EXPECT_FALSE (viewer.isVisible()) << "hidden until opened";
    EXPECT_EQ (viewer.getParentComponent(), &editor);
    EXPECT_EQ (editor.crossoverDisplay->getParentComponent(), &editor);

    // JUCE paints children in index order, so a higher index lies nearer the front.
    const int viewerIndex = editor.getIndexOfChildComponent (&viewer);
    // The element type is spelled out because the pointers have different types and no common one
    // could be deduced from the list.
    for (auto* widget : std::initializer_list<juce::Component*> { &editor.knobs[20], &editor.filterTypeButton,
                                                                 editor.crossoverDisplay.get(), &editor.presetNameButton })
        EXPECT_LT (editor.getIndexOfChildComponent (widget), viewerIndex);

    window_test::click (editor.presetNameButton);
    window_test::click (editor.aboutButton);
    ASSERT_NE (editor.aboutSplash, nullptr);
    EXPECT_GT (editor.getIndexOfChildComponent (editor.aboutSplash.get()), editor.getIndexOfChildComponent (&viewer));
    // Being drawn last is not enough on its own: the always-on-top flag keeps the splash in front
    // if an ordinary sibling is brought to the front later.
    EXPECT_TRUE (editor.aboutSplash->isAlwaysOnTop());
}
} // namespace
