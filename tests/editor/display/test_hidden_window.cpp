// The editor in a real window (needs a display with a window manager): while the window is unmapped,
// as when a host hides a plug-in window without closing it, the editor paints nothing and its
// timer re-reads nothing; mapped again, it shows the values that changed meanwhile.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/ZarvelinOruAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
class CountingEditor : public ZarvelinOruAudioProcessorEditor
{
public:
    using ZarvelinOruAudioProcessorEditor::ZarvelinOruAudioProcessorEditor;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        ZarvelinOruAudioProcessorEditor::paint (g);
    }

    int paints = 0;
};

// A host's top-level window holding the editor, left alone by the window manager.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::Component& editor)
    {
        addAndMakeVisible (editor);
        setBounds (editor.getBounds().withPosition (30, 30));
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool runTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    if (! tool.start (command, 0))
        return false;
    for (int i = 0; i < 100 && tool.isRunning(); ++i)
        pump (20);
    return ! tool.isRunning() && tool.getExitCode() == 0;
}

struct Unmapping
{
    const char* name;
    std::function<bool (juce::ComponentPeer&, bool mapped)> apply;
};

void PrintTo (const Unmapping& unmapping, std::ostream* stream)
{
    *stream << unmapping.name;
}

const Unmapping unmappings[] = {
    { "ThroughThePeer", [] (juce::ComponentPeer& peer, bool mapped) { peer.setVisible (mapped); return true; } },
    { "WithXdotool",
      [] (juce::ComponentPeer& peer, bool mapped) {
          return runTool ({ "xdotool", mapped ? "windowmap" : "windowunmap",
                            juce::String ((juce::pointer_sized_uint) peer.getNativeHandle()) });
      } },
};
} // namespace

class HiddenWindow : public ::testing::TestWithParam<Unmapping>
{
};

TEST_P (HiddenWindow, PaintsNothingWhileUnmappedAndCatchesUpWhenMappedAgain)
{
    ZarvelinOruAudioProcessor processor;
    CountingEditor editor (processor);
    HostWindow window (editor);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // A value that the host changes every 20 ms: a window on screen shows each change.
    float value = 0.0f;
    const auto automate = [&processor, &value] (int milliseconds)
    {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 20)
        {
            value = value > 0.9f ? 0.05f : value + 0.05f;
            processor.setParameter (5, value);
            pump (20);
        }
    };

    automate (600);
    EXPECT_GT (editor.paints, 5) << "on screen";

    ASSERT_TRUE (GetParam().apply (*peer, false));
    pump (200);
    const auto shownValue = editor.knobs[5].getValue();
    editor.paints = 0;
    automate (1000);
    EXPECT_EQ (editor.paints, 0) << "unmapped";
    EXPECT_EQ (editor.knobs[5].getValue(), shownValue) << "the timer re-read the knobs while unmapped";

    ASSERT_TRUE (GetParam().apply (*peer, true));
    for (int i = 0; i < 25 && editor.paints == 0; ++i)
        pump (20);
    pump (100);
    EXPECT_GT (editor.paints, 0) << "mapped again";
    EXPECT_NEAR (editor.knobs[5].getValue(), value, 0.001) << "the knob shows the value set while unmapped";

    window.removeChildComponent (&editor);
}

INSTANTIATE_TEST_SUITE_P (Ways, HiddenWindow, ::testing::ValuesIn (unmappings),
                          [] (const auto& info) { return std::string (info.param.name); });
