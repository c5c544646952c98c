#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host's window around a plug-in editor, left alone by the window manager (which would
// otherwise stretch it over the screen); it follows the editor's size. The editor is owned by
// the caller.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow);
    ~HostWindow() override;

    void childBoundsChanged (juce::Component* child) override;

    // Called once the window is on screen and the editor has been painted into it.
    void paintOverChildren (juce::Graphics&) override;

    bool hasBeenPainted() const { return painted; }

private:
    juce::AudioProcessorEditor& editor;
    bool painted = false;
};
