// The timer: re-reading the controls after a change from elsewhere without sending anything back,
// and the fade-in of the captions.

#include "window_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using editor_test::EditorFixture;
using window_test::HostEvents;

// Starts each test from an editor that has already consumed the initial change flag, so that a
// later re-read can be traced to the test's own change. The tick in the constructor also advances
// the fade by one step.
class Refresh : public ::testing::Test
{
protected:
    Refresh()
    {
        fixture.editor->timerCallback(); // takes the flag the processor starts with
    }

    EditorFixture fixture;
};

TEST_F (Refresh, AHostChangeShowsAtTheNextTickAndIsNotSentBack)
{
    auto& editor = *fixture.editor;
    HostEvents host (fixture.processor);

    // Host automation reaches setParameter directly.
    fixture.processor.setParameter (5, 0.4f);
    // Parameter 23 belongs to the first power button, which is on by default, so 0 gives a visible
    // change in a button as well as in a knob.
    fixture.processor.setParameter (23, 0.0f);
    EXPECT_EQ (editor.knobs[5].getValue(), 0.0) << "nothing changes before the tick";

    editor.timerCallback();

    EXPECT_NEAR (editor.knobs[5].getValue(), 0.4, 0.0005);
    EXPECT_FALSE (editor.powerButtons[0].getToggleState());
    EXPECT_FALSE (fixture.processor.parametersChanged.load()) << "the tick takes the flag";
    EXPECT_TRUE (host.events.empty()) << "first event: " << host.events.front();
}

TEST_F (Refresh, WithoutAChangeTheControlsAreNotReread)
{
    auto& knob = fixture.editor->knobs[7];
    // Plants a value that the processor does not know about. A tick that re-read the controls
    // would overwrite it with the parameter's value.
    knob.setValue (0.123, juce::dontSendNotification);
    ASSERT_FALSE (fixture.processor.parametersChanged.load());

    fixture.editor->timerCallback();
    EXPECT_EQ (knob.getValue(), 0.123);
}

TEST_F (Refresh, AHostChangeOfModeUpdatesTheToggleSoTheNextClickSendsTheOpposite)
{
    auto& editor = *fixture.editor;
    ASSERT_FALSE (editor.modeButton.getToggleState());

    fixture.processor.setParameter (26, 1.0f);
    editor.timerCallback();
    EXPECT_TRUE (editor.modeButton.getToggleState());

    // Attached after the host's own change, so the list holds the result of the click alone.
    HostEvents host (fixture.processor);
    window_test::click (editor.modeButton);
    ASSERT_EQ (host.events.size(), 1u);
    EXPECT_EQ (host.events[0].index, 26);
    // The click sends the inverse of the state shown. With a stale toggle it would have sent 1
    // again and the mode would not have changed.
    EXPECT_EQ (host.events[0].value, 0.0f);
}

TEST (FadeIn, RisesByAStepPerTickAndSettlesAtExactlyOne)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    ASSERT_EQ (editor.fadeIn, 0.0f);

    // Nineteen steps of 0.05 reach 0.95. The tolerance allows for the rounding that builds up in
    // repeated float additions.
    for (int tick = 1; tick <= 19; ++tick)
    {
        editor.timerCallback();
        EXPECT_NEAR (editor.fadeIn, 0.05 * tick, 1.0e-6) << "tick " << tick;
        EXPECT_LT (editor.fadeIn, 1.0f) << "tick " << tick;
    }

    editor.timerCallback();
    // The rounding errors of twenty additions leave the sum one float step above 1, which the
    // nextafter line confirms. The following tick brings it back to exactly 1.
    EXPECT_EQ (editor.fadeIn, 1.0000001f) << "the 20th tick passes 1";
    EXPECT_EQ (editor.fadeIn, std::nextafter (1.0f, 2.0f));

    for (int tick = 21; tick <= 23; ++tick)
    {
        editor.timerCallback();
        EXPECT_EQ (editor.fadeIn, 1.0f) << "tick " << tick;
    }
}

TEST (FadeIn, ANewWindowStartsTransparentAgain)
{
    EditorFixture fixture;
    for (int tick = 0; tick < 25; ++tick)
        fixture.editor->timerCallback();
    ASSERT_EQ (fixture.editor->fadeIn, 1.0f);

    // The new editor is built before the assignment destroys the old one, so for a moment two
    // exist on the same processor. The fade belongs to the window and must start at 0 regardless.
    fixture.editor = std::make_unique<ZarvelinOruAudioProcessorEditor> (fixture.processor);
    EXPECT_EQ (fixture.editor->fadeIn, 0.0f);
}

TEST (TimerUnit, FollowsTheWidthAtEveryTick)
{
    EditorFixture fixture (701, 601);
    // Wipes the unit that the layout has set, so the expected 7.01 can come only from the tick.
    fixture.editor->unit = 0.0f;
    fixture.editor->timerCallback();
    EXPECT_EQ (fixture.editor->unit, 7.01f);
}
} // namespace
