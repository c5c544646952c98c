/*
 * Hands synthetic events to a component's mouse handlers and logs, in order, the parameter changes
 * a processor reports while a recorder is alive.
 */
#pragma once

// Painting single widgets into images, synthetic mouse events, and a listener that records what
// a processor tells its host.

#include "colour_probes.h"
#include "painting_support.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace juce
{
// Stays in namespace juce because GoogleTest looks PrintTo up in the namespace of the printed
// type; failures then show the colour with its alpha.
inline void PrintTo (const Colour& colour, std::ostream* out) { *out << "0x" << colour.toDisplayString (true); }
} // namespace juce

namespace widget_test
{
// The position is in the component's own coordinates and also serves as the mouse-down point, so
// even an event used as a drag reports zero distance.
inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y)
{
    const juce::Point<float> position (x, y);
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

// What a processor reports to its listeners, in order.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    struct Change
    {
        int index;
        float value;
    };

    explicit HostRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    // The processor must outlive the recorder, which unregisters from it here.
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    std::vector<Change> changes;
    // Counts begins and ends alike, so one complete gesture adds 2.
    int gestures = 0;

private:
    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (HostRecorder)
};
} // namespace widget_test
