#pragma once

#include "editor/browser/PresetViewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Dims the browser and asks whether to delete one preset file or folder; "Do It!" deletes it and
// has the browser rescan, "Cancel" closes the box.
class PresetViewer::PresetViewerDeleteModal : public juce::Component,
                                              public juce::Button::Listener
{
public:
    explicit PresetViewerDeleteModal (const juce::String& path);
    ~PresetViewerDeleteModal() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // The question the box asks about its target.
    juce::String question() const;

    float unit = 9.0f;

private:
    bool deleteTarget() const;
    void close();
    void paintButtonFace (juce::Graphics& g, const juce::TextButton& button) const;

    juce::String targetPath;
    juce::Rectangle<float> box;
    juce::OwnedArray<juce::TextButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetViewerDeleteModal)
};
