// The about splash: opened by the title's maker words, closed by a click on it, owned by the
// editor alone (run under ASan to see a double delete).

#include "window_test_support.h"

#include "editor/widgets/vnAboutSplash.h"

#include <gtest/gtest.h>

namespace
{
using editor_test::EditorFixture;

// Calls mouseDown directly, so no message loop runs here. The component may be deleted inside the
// call, so callers must not use it afterwards.
void clickOn (juce::Component& component)
{
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (window_test::mouseEvent (component, mods));
}

TEST (AboutSplash, OpensOverTheWindowAndClosesOnAClick)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;

    for (int opening = 0; opening < 3; ++opening)
    {
        window_test::click (editor.aboutButton);
        // Fatal on failure, because the checks below dereference the pointer.
        ASSERT_NE (editor.aboutSplash, nullptr) << "opening " << opening;
        auto* splash = editor.aboutSplash.get();
        EXPECT_EQ (splash->getParentComponent(), &editor);
        EXPECT_TRUE (splash->isVisible());
        EXPECT_TRUE (splash->isAlwaysOnTop());
        EXPECT_EQ (splash->getBounds(), editor.getLocalBounds());
        EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), splash) << "topmost";

        // Counted with the splash still open, so one fewer after the click means it left the
        // editor and took no other child along.
        const int children = editor.getNumChildComponents();
        clickOn (*splash);
        EXPECT_EQ (editor.aboutSplash, nullptr);
        EXPECT_EQ (editor.getNumChildComponents(), children - 1);
    }
}

TEST (AboutSplash, OpeningAgainReplacesTheOpenSplash)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    const int children = editor.getNumChildComponents();

    // The handler is called directly, so both openings run with no message loop and no closing
    // click between them.
    editor.buttonClicked (&editor.aboutButton);
    editor.buttonClicked (&editor.aboutButton);
    EXPECT_NE (editor.aboutSplash, nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), children + 1);
}

TEST (AboutSplash, ClosingTheWindowWithTheSplashOpenReleasesItOnce)
{
    EditorFixture fixture;
    window_test::click (fixture.editor->aboutButton);
    ASSERT_NE (fixture.editor->aboutSplash, nullptr);
    // A SafePointer turns null when its component is deleted, so it can still be asked once the
    // editor is gone, when a raw pointer would dangle.
    juce::Component::SafePointer<juce::Component> splash (fixture.editor->aboutSplash.get());

    fixture.editor.reset();
    EXPECT_EQ (splash.getComponent(), nullptr);
}
} // namespace
