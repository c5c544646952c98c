// What each control sends: the switches, the knobs, the engine and filter menus (answered through
// the editor's menu seam), the preset browser and the preset triangles.

#include "window_test_support.h"

#include "editor/browser/PresetViewer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Editor = ZarvelinOruAudioProcessorEditor;
using editor_test::EditorFixture;
using window_test::click;
using window_test::HostEvents;

// A copy of what a menu listed, so that a test can examine it after the menu itself is gone.
struct MenuItem
{
    int id;
    juce::String text;
    bool ticked, enabled;
};

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isEnabled });
    }
    return items;
}

class Commands : public ::testing::Test
{
protected:
    // The next menu answers `result`; what it listed is kept in `shownItems`.
    void answerMenusWith (int result)
    {
        // The returned number is the chosen item's id, with 0 for a dismissed menu. The answer is
        // captured by value and stays in force until runMenu is set again or the editor is
        // destroyed.
        editor().runMenu = [this, result] (juce::PopupMenu& menu)
        {
            shownItems = itemsOf (menu);
            ++menusShown;
            return result;
        };
    }

    // Needs a living editor. The reference must not be kept across a reset of fixture.editor.
    Editor& editor() { return *fixture.editor; }

    EditorFixture fixture;
    // Built from fixture.processor, so it has to stay declared after fixture.
    HostEvents host { fixture.processor };
    std::vector<MenuItem> shownItems;
    int menusShown = 0;
};

TEST_F (Commands, ASwitchFlipsAndSendsOneValueWithoutAGesture)
{
    struct SwitchCase
    {
        vnPresetButton& button;
        int parameter;
        bool initiallyOn;
    };
    for (const auto& s : { SwitchCase { editor().powerButtons[0], 23, true }, SwitchCase { editor().powerButtons[1], 24, true },
                           SwitchCase { editor().powerButtons[2], 25, true }, SwitchCase { editor().modeButton, 26, false } })
    {
        // Dropping earlier events lets the indices below refer to this switch alone: entry 0 is
        // the first click, entry 1 the click that flips it back.
        host.events.clear();
        click (s.button);
        EXPECT_EQ (s.button.getToggleState(), ! s.initiallyOn);
        ASSERT_EQ (host.events.size(), 1u) << "parameter " << s.parameter;
        EXPECT_EQ (host.events[0].kind, HostEvents::value);
        EXPECT_EQ (host.events[0].index, s.parameter);
        EXPECT_EQ (host.events[0].value, s.initiallyOn ? 0.0f : 1.0f);

        click (s.button);
        ASSERT_EQ (host.events.size(), 2u);
        EXPECT_EQ (host.events[1].value, s.initiallyOn ? 1.0f : 0.0f);
        EXPECT_EQ (fixture.processor.getParameter (s.parameter), s.initiallyOn ? 1.0f : 0.0f);
    }
}

// Two changes give six events, begin, value and end for each, so i % 3 names the expected kind and
// the values sit at 1 and 4. The synchronous notification makes the events arrive before setValue
// returns.
TEST_F (Commands, EveryKnobChangeIsAGestureOfItsOwn)
{
    auto& knob = editor().knobs[5];
    knob.setValue (0.25, juce::sendNotificationSync);
    knob.setValue (0.5, juce::sendNotificationSync);

    ASSERT_EQ (host.events.size(), 6u);
    const HostEvents::Kind kinds[] = { HostEvents::begin, HostEvents::value, HostEvents::end };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (host.events[i].kind, kinds[i % 3]) << i;
        EXPECT_EQ (host.events[i].index, 5) << i;
    }
    EXPECT_EQ (host.events[1].value, 0.25f);
    EXPECT_EQ (host.events[4].value, 0.5f);
    EXPECT_EQ (fixture.processor.getParameter (5), 0.5f);
}

// With 14 engines a choice is sent as its index over 13. Item ids start at 1 because 0 means
// dismissed, so answer 6 is index 5, sent as 5 / 13 = 0.3846, which reads back as WARP. In the
// same way 3 / 13 selects index 3, DISTORT.
TEST_F (Commands, EngineMenuListsTheEnginesTicksTheCurrentOneAndSendsTheChoice)
{
    const juce::StringArray names { "THRU", "FUZZ", "SATURATE", "DISTORT", "CLIP", "WARP", "DEGRADE",
                                    "RINGMOD", "X NOISE", "OCTAVER", "WAVY", "RECTIFY", "TUBE CLIP", "NERD RAGE" };
    // Band LOW on DISTORT, MID on NERD RAGE, HIGH on THRU before the menu opens.
    fixture.processor.setParameter (27, 3.0f / 13.0f);
    fixture.processor.setParameter (28, 1.0f);
    const int currentEngine[] = { 3, 13, 0 };

    for (int band = 0; band < 3; ++band)
    {
        answerMenusWith (6);
        host.events.clear();
        click (editor().engineButtons[(size_t) band]);

        ASSERT_EQ (shownItems.size(), 14u);
        for (int i = 0; i < 14; ++i)
        {
            EXPECT_EQ (shownItems[(size_t) i].id, i + 1);
            EXPECT_EQ (shownItems[(size_t) i].text, names[i]);
            EXPECT_TRUE (shownItems[(size_t) i].enabled);
            EXPECT_EQ (shownItems[(size_t) i].ticked, i == currentEngine[band]) << "band " << band << " item " << i;
        }

        ASSERT_EQ (host.events.size(), 1u) << "band " << band;
        EXPECT_EQ (host.events[0].kind, HostEvents::value);
        EXPECT_EQ (host.events[0].index, 27 + band);
        EXPECT_EQ (host.events[0].value, 5.0f / 13.0f);
        EXPECT_NEAR (host.events[0].value, 0.3846f, 0.0001f);
        EXPECT_EQ (fixture.processor.getParameterText (27 + band), "WARP");
    }
}

// The 13 filters are spaced 1 / 12 apart: item 3 has the plain value 2 and is sent as 2 / 12. Item
// 13 reaches 12 / 12 = 1, the top of the range.
TEST_F (Commands, FilterMenuSetsThePlainChoiceAndSendsItsNormalisedValue)
{
    struct FilterCase
    {
        int result;
        float sent;
        juce::String text;
    };
    const juce::StringArray names { "4P LP", "3P LP", "2P LP", "4P HP", "2P HP", "4P BP", "NOTCH",
                                    "MS20 LP", "MS20 HP", "MS20 BP", "914 BP", "FILTERPOD", "BYPASS" };

    for (const auto& c : { FilterCase { 13, 1.0f, "BYPASS" }, FilterCase { 1, 0.0f, "4P LP" }, FilterCase { 3, 2.0f / 12.0f, "2P LP" } })
    {
        answerMenusWith (c.result);
        host.events.clear();
        // Read before the click, which changes it. From the second case on, the tick must
        // therefore sit on the previous case's choice, such as index 12 after BYPASS.
        const int before = (int) fixture.processor.parameterManager->getPlainValue (30);
        click (editor().filterTypeButton);

        ASSERT_EQ (shownItems.size(), 13u);
        for (int i = 0; i < 13; ++i)
        {
            EXPECT_EQ (shownItems[(size_t) i].id, i + 1);
            EXPECT_EQ (shownItems[(size_t) i].text, names[i]);
            EXPECT_EQ (shownItems[(size_t) i].ticked, i == before);
        }

        ASSERT_EQ (host.events.size(), 1u) << "item " << c.result;
        EXPECT_EQ (host.events[0].index, 30);
        EXPECT_NEAR (host.events[0].value, c.sent, 1.0e-6f);
        EXPECT_EQ (fixture.processor.parameterManager->getPlainValue (30), (float) (c.result - 1));
        EXPECT_EQ (fixture.processor.getParameterText (30), c.text);
    }
}

TEST_F (Commands, DismissingAMenuResendsTheCurrentValue)
{
    // Neither value is an end of its range, so a reset to the first or last entry would be
    // noticed: 9 / 13 is OCTAVER and 7 / 12 is MS20 LP.
    fixture.processor.setParameter (28, 9.0f / 13.0f);
    fixture.processor.setParameter (30, 7.0f / 12.0f);
    answerMenusWith (0);

    // Called directly: a dispatch loop would let the timer take the flag first.
    editor().buttonClicked (&editor().engineButtons[1]);
    editor().buttonClicked (&editor().filterTypeButton);

    ASSERT_EQ (menusShown, 2);
    // The events are not cleared after the two setParameter calls above, so a count of 2 also
    // means that setParameter itself reports nothing to the host.
    ASSERT_EQ (host.events.size(), 2u);
    EXPECT_EQ (host.events[0].index, 28);
    EXPECT_NEAR (host.events[0].value, 9.0f / 13.0f, 1.0e-6f);
    EXPECT_EQ (host.events[1].index, 30);
    EXPECT_NEAR (host.events[1].value, 7.0f / 12.0f, 1.0e-6f);
    EXPECT_EQ (fixture.processor.getParameterText (28), "OCTAVER");
    EXPECT_EQ (fixture.processor.getParameterText (30), "MS20 LP");
    EXPECT_TRUE (fixture.processor.parametersChanged.load());
}

// The host closes the window while a menu is open: the editor is gone when the menu returns.
TEST_F (Commands, AWindowClosedWhileAMenuIsOpenIsLeftAlone)
{
    for (const bool filterMenu : { false, true })
    {
        // The first pass leaves no editor behind, so the second one opens a new window on the same
        // processor.
        if (fixture.editor == nullptr)
            fixture.editor = std::make_unique<Editor> (fixture.processor);
        auto& button = filterMenu ? editor().filterTypeButton : editor().engineButtons[0];

        editor().runMenu = [this] (juce::PopupMenu&)
        {
            // This destroys the editor together with the runMenu function being executed, so
            // nothing captured may be used after it. The button reference above dangles from here
            // on too.
            fixture.editor.reset();
            // 6 is a valid item in both menus, so a real choice arrives for an editor that no
            // longer exists and must be dropped.
            return 6;
        };
        host.events.clear();
        const float engineBefore = fixture.processor.getParameter (27);
        const float filterBefore = fixture.processor.getParameter (30);

        click (button);

        EXPECT_EQ (fixture.editor, nullptr);
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE (host.events.empty()) << "first event: " << host.events.front();
        EXPECT_EQ (fixture.processor.getParameter (27), engineBefore);
        EXPECT_EQ (fixture.processor.getParameter (30), filterBefore);
    }
}

TEST_F (Commands, PresetNameShowsAndHidesTheBrowser)
{
    auto& viewer = *editor().presetViewer;
    // A value other than the expected 7, so the check below proves that opening the browser sets
    // the unit.
    viewer.unit = 9.0f;
    const int presetIndex = fixture.processor.currentPresetIndex;
    const auto presetName = fixture.processor.currentPresetName;

    click (editor().presetNameButton);
    EXPECT_TRUE (viewer.isVisible());
    EXPECT_TRUE (viewer.isAlwaysOnTop());
    EXPECT_EQ (viewer.unit, 7.0f);
    EXPECT_EQ (viewer.getBounds(), editor().getLocalBounds());

    click (editor().presetNameButton);
    EXPECT_FALSE (viewer.isVisible());
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (fixture.processor.currentPresetIndex, presetIndex) << "closing loads nothing";
    EXPECT_EQ (fixture.processor.currentPresetName, presetName);
}

// The steps are counted from the preset the fixture starts with: two forward and one back end at
// firstIndex + 1, where the name must be the one seen there before. The second step forward runs
// with the browser already closed.
TEST_F (Commands, TrianglesCloseTheBrowserAndStepThroughThePresets)
{
    auto& viewer = *editor().presetViewer;
    const auto firstName = fixture.processor.currentPresetName;
    const int firstIndex = fixture.processor.currentPresetIndex;

    click (editor().presetNameButton);
    ASSERT_TRUE (viewer.isVisible());
    click (editor().nextButton);
    EXPECT_FALSE (viewer.isVisible());
    EXPECT_EQ (fixture.processor.currentPresetIndex, firstIndex + 1);
    const auto nextName = fixture.processor.currentPresetName;
    EXPECT_NE (nextName, firstName);
    // The index alone could move although loading failed, so the name is checked as well.
    EXPECT_NE (nextName, "Error Loading Preset");

    click (editor().nextButton);
    EXPECT_EQ (fixture.processor.currentPresetIndex, firstIndex + 2);

    click (editor().presetNameButton);
    click (editor().previousButton);
    EXPECT_FALSE (viewer.isVisible());
    EXPECT_EQ (fixture.processor.currentPresetIndex, firstIndex + 1);
    EXPECT_EQ (fixture.processor.currentPresetName, nextName);
}

TEST_F (Commands, AButtonWithAnUnknownCommandDoesNothing)
{
    vnPresetButton stray;
    // 22 and 31 lie just outside 23 to 30, the parameter numbers that the switches and menus send
    // in the tests above.
    for (int id : { 0, 22, 31, 42, 47 })
    {
        stray.commandId = id;
        editor().buttonClicked (&stray);
    }
    // A plain JUCE button has no commandId at all, so the editor must cope with a sender that is
    // not a vnPresetButton.
    juce::TextButton plain;
    editor().buttonClicked (&plain);

    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (menusShown, 0);
    EXPECT_FALSE (editor().presetViewer->isVisible());
    EXPECT_EQ (editor().aboutSplash, nullptr);
}
} // namespace
