// Building the window: what each child is configured to, that building sends nothing, and the
// return of a knob to its default.

#include "window_test_support.h"

#include "editor/browser/PresetViewer.h"
#include "editor/look/CustomLookAndFeel.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Editor = ZarvelinOruAudioProcessorEditor;
using editor_test::EditorFixture;
using window_test::HostEvents;

TEST (WindowConstruction, SendsNothingAndShowsTheProcessorsValues)
{
    ZarvelinOruAudioProcessor processor;
    // These changes are made before the listener is attached, so they do not appear among the
    // recorded events.
    processor.setParameter (5, 0.25f);
    processor.setParameter (15, 0.5f);
    processor.setParameter (24, 0.0f);
    processor.setParameter (26, 1.0f);
    // The values are read back instead of repeating the numbers above, so the later comparison can
    // be exact even if the processor rounds what it stores.
    const float valuesBefore[] = { processor.getParameter (5), processor.getParameter (15) };

    // Attached before the editor is built, so anything the constructor sends is caught. The editor
    // is destroyed first, then the listener, then the processor both refer to.
    HostEvents host (processor);
    Editor editor (processor);

    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE (host.events.empty()) << "first event: " << host.events.front();
    EXPECT_EQ (processor.getParameter (5), valuesBefore[0]);
    EXPECT_EQ (processor.getParameter (15), valuesBefore[1]);

    // The tolerance is half the knobs' step of 0.001, the most that snapping can shift a value:
    // 0.8695652 becomes 0.870, which is 0.00043 away.
    EXPECT_NEAR (editor.knobs[5].getValue(), 0.25, 0.0005);
    EXPECT_NEAR (editor.knobs[15].getValue(), 0.5, 0.0005);
    EXPECT_NEAR (editor.knobs[3].getValue(), 0.8695652, 0.0005) << "LOW GAIN at its default";
    // Parameter 24 was set to 0 and belongs to power button 1; the other two power buttons were
    // left at their default, which is on. Parameter 26 belongs to the mode button.
    EXPECT_TRUE (editor.powerButtons[0].getToggleState());
    EXPECT_FALSE (editor.powerButtons[1].getToggleState());
    EXPECT_TRUE (editor.powerButtons[2].getToggleState());
    EXPECT_TRUE (editor.modeButton.getToggleState());
    EXPECT_EQ (editor.fadeIn, 0.0f);
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 33);
}

TEST (WindowConstruction, CreateEditorOpensThePluginsOwnWindow)
{
    ZarvelinOruAudioProcessor processor;
    // Goes through createEditorIfNeeded, as a host does, so the processor itself chooses the
    // editor's type; the cast below checks that choice.
    window_test::HostWindow window (processor);
    EXPECT_NE (dynamic_cast<Editor*> (window.editor.get()), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}

TEST (WindowConstruction, KnobsAreRotaryZeroToOneWithTheirGroupColours)
{
    EditorFixture fixture;
    // Indices in none of the three sets use accentRed: 7 is orange, 18 is amber and 0 is
    // accentRed. The sets do not overlap, so the order of the tests below does not matter.
    const std::set<int> orange { 3, 7, 11 }, blue { 14, 15, 16, 20 }, amber { 17, 18, 19 };

    for (int i = 0; i < Editor::numKnobs; ++i)
    {
        const auto& knob = fixture.editor->knobs[(size_t) i];
        const auto outline = orange.count (i) ? Palette::orange
                             : blue.count (i) ? Palette::blue
                             : amber.count (i) ? Palette::amber : Palette::accentRed;

        // A knob's place in the array is its parameter index. Other tests here rely on that when
        // they pick a knob by number.
        EXPECT_EQ (knob.parameterIndex, i);
        EXPECT_EQ (knob.getParentComponent(), fixture.editor.get());
        EXPECT_TRUE (knob.isVisible());
        EXPECT_EQ (knob.getMinimum(), 0.0);
        EXPECT_EQ (knob.getMaximum(), 1.0);
        EXPECT_EQ (knob.getInterval(), 0.001);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderFillColourId), Palette::lightText) << "knob " << i;
        EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId), outline) << "knob " << i;
    }
}

TEST (WindowConstruction, ButtonsCarryTheirGlyphCommandAndToggleBehaviour)
{
    EditorFixture fixture;
    auto& e = *fixture.editor;

    // The button is held by reference, so the fixture has to stay alive for as long as the table
    // is used.
    struct ButtonCase
    {
        const char* name;
        vnPresetButton& button;
        int glyphMode, commandId;
        juce::uint32 glyphColour;
        bool toggles;
        float alpha;
    };
    // Only the power and mode buttons keep a toggle state; the others just send their command.
    // Glyph mode 3 paints nothing, so those buttons serve as click areas. The preset name button
    // has alpha 0 yet must still be visible, since in JUCE transparency alone does not hide a
    // component or stop its clicks.
    const ButtonCase cases[] = {
        { "power 0", e.powerButtons[0], 4, 23, Palette::lightText.getARGB(), true, 1.0f },
        { "power 1", e.powerButtons[1], 4, 24, Palette::lightText.getARGB(), true, 1.0f },
        { "power 2", e.powerButtons[2], 4, 25, Palette::lightText.getARGB(), true, 1.0f },
        { "engine 0", e.engineButtons[0], 3, 27, 0xffffffff, false, 1.0f },
        { "engine 1", e.engineButtons[1], 3, 28, 0xffffffff, false, 1.0f },
        { "engine 2", e.engineButtons[2], 3, 29, 0xffffffff, false, 1.0f },
        { "previous", e.previousButton, 0, 45, Palette::lightText.getARGB(), false, 1.0f },
        { "next", e.nextButton, 1, 46, Palette::lightText.getARGB(), false, 1.0f },
        { "about", e.aboutButton, 3, 43, 0xffffffff, false, 1.0f },
        { "mode", e.modeButton, 3, 26, 0xffffffff, true, 1.0f },
        { "filter type", e.filterTypeButton, 3, 30, 0xffffffff, false, 1.0f },
        { "preset name", e.presetNameButton, 2, 44, 0xffffffff, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.button.glyphMode, c.glyphMode) << c.name;
        EXPECT_EQ (c.button.commandId, c.commandId) << c.name;
        EXPECT_EQ (c.button.glyphColour.getARGB(), c.glyphColour) << c.name;
        EXPECT_EQ (c.button.getClickingTogglesState(), c.toggles) << c.name;
        EXPECT_EQ (c.button.getAlpha(), c.alpha) << c.name;
        EXPECT_TRUE (c.button.isVisible()) << c.name;
        EXPECT_EQ (c.button.getParentComponent(), &e) << c.name;
    }
}

// Two windows at once, closed one after the other: the survivor still draws with the shared
// look-and-feel, and JUCE's default never points at a released one (run under ASan).
TEST (WindowLookAndFeel, OpenWindowsShareOneDefaultThatOutlivesEachOfThem)
{
    const auto defaultIsCustom = [] { return dynamic_cast<CustomLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };
    // If an earlier test had left the custom look in place, the last check could not show that
    // closing the second window removed it, so the test stops here.
    ASSERT_FALSE (defaultIsCustom());

    ZarvelinOruAudioProcessor first, second;
    auto firstEditor = std::make_unique<Editor> (first);
    auto secondEditor = std::make_unique<Editor> (second);
    EXPECT_TRUE (defaultIsCustom());
    // Compares addresses: both windows must use the same object, not two of the same type.
    EXPECT_EQ (&firstEditor->knobs[0].getLookAndFeel(), &secondEditor->knobs[0].getLookAndFeel());

    // Closing the first window must not take the look away from the second, which paints with it
    // below.
    firstEditor.reset();
    EXPECT_TRUE (defaultIsCustom());
    auto& knob = secondEditor->knobs[3];
    const auto image = painting_test::paintComponent (knob);
    int drawnPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            drawnPixels += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (drawnPixels, 0) << "the knob drew itself";

    // With the last window gone the shared look is no longer JUCE's default.
    secondEditor.reset();
    EXPECT_FALSE (defaultIsCustom());
}

// A knob away from its default, returned to it by a double-click or an Alt-click; the change goes
// out as one gesture like any knob movement.
class KnobDefault : public ::testing::TestWithParam<std::tuple<int, float, bool>>
{
};

TEST_P (KnobDefault, ReturnsTheKnobToItsParametersNormalisedDefault)
{
    const auto [index, normalisedDefault, altClick] = GetParam();
    EditorFixture fixture;
    auto& knob = fixture.editor->knobs[(size_t) index];
    // Moves only the knob, without notifying listeners. 0.5 differs from every default in the list
    // below, so the knob has to move for the test to pass.
    knob.setValue (0.5, juce::dontSendNotification);

    HostEvents host (fixture.processor);
    if (altClick)
    {
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
        // Press and release are both sent, because a slider's drag gesture normally lasts from one
        // to the other.
        knob.mouseDown (window_test::mouseEvent (knob, mods));
        knob.mouseUp (window_test::mouseEvent (knob, mods));
    }
    else
    {
        knob.mouseDoubleClick (window_test::mouseEvent (knob, juce::ModifierKeys::leftButtonModifier, 2));
    }

    EXPECT_NEAR (knob.getValue(), normalisedDefault, 0.0005);
    // Exactly three events: one value change between one begin and one end, with no duplicates.
    // The test stops on any other number because the entries are then read by index.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, HostEvents::begin);
    EXPECT_EQ (host.events[1].kind, HostEvents::value);
    EXPECT_EQ (host.events[1].index, index);
    EXPECT_NEAR (host.events[1].value, normalisedDefault, 0.0005);
    EXPECT_EQ (host.events[2].kind, HostEvents::end);
    EXPECT_NEAR (fixture.processor.getParameter (index), normalisedDefault, 0.0005);
}

// Four cases use the double-click and three the Alt-click. Knobs 3 and 14 share a default but are
// reset in different ways, and the defaults 0 and 1 cover both ends of the range.
INSTANTIATE_TEST_SUITE_P (Defaults, KnobDefault,
                          ::testing::Values (std::make_tuple (3, 0.8695652f, false), std::make_tuple (15, 0.9090909f, false),
                                             std::make_tuple (12, 1.0f, false), std::make_tuple (17, 0.0f, false),
                                             std::make_tuple (20, 1.0f, true), std::make_tuple (14, 0.8695652f, true),
                                             std::make_tuple (0, 0.0f, true)));
} // namespace
