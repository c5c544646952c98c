#pragma once

// What the editor tells the processor's host, clicks that go through JUCE's own button handling,
// and mouse events for knobs and the splash.

#include "editor_fixture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <ostream>
#include <vector>

namespace juce
{
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* out)
{
    *out << "(" << r.getX() << ", " << r.getY() << ", " << r.getWidth() << ", " << r.getHeight() << ")";
}
} // namespace juce

namespace window_test
{
// Every value change and gesture a processor reports to its host, in order.
class HostEvents : public juce::AudioProcessorListener
{
public:
    enum Kind { begin, value, end };

    struct Event
    {
        Kind kind;
        int index;
        float value;
    };

    explicit HostEvents (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~HostEvents() override { processor.removeListener (this); }

    HostEvents (const HostEvents&) = delete;
    HostEvents& operator= (const HostEvents&) = delete;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        events.push_back ({ value, index, newValue });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ begin, index, 0.0f });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ end, index, 0.0f });
    }

    std::vector<Event> events;

private:
    juce::AudioProcessor& processor;
};

inline std::ostream& operator<< (std::ostream& out, const HostEvents::Event& e)
{
    const char* names[] = { "begin", "value", "end" };
    return out << names[e.kind] << "(" << e.index << (e.kind == HostEvents::value ? ", " + std::to_string (e.value) : "") << ")";
}

// An editor opened as a host opens it, closed as the host's wrapper closes it.
class HostWindow
{
public:
    explicit HostWindow (juce::AudioProcessor& p) : processor (p), editor (p.createEditorIfNeeded()) {}

    ~HostWindow() { close(); }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    void close()
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// A click as JUCE delivers it: the toggle state flips first (for toggling buttons), then the
// listeners hear of it.
inline void click (juce::Button& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys mods, int clicks = 1)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, centre, now, clicks, false };
}
} // namespace window_test
