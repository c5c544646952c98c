#pragma once

#include "core/ZarvelinOruAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Saves the current settings as a preset into a folder of the browser, under a typed or random
// name; a "/" in the name makes folders.
class CiOSSavePanel : public juce::Component,
                      public juce::Button::Listener,
                      public juce::TextEditor::Listener
{
public:
    explicit CiOSSavePanel (ZarvelinOruAudioProcessor* processor);
    ~CiOSSavePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    // A folder, or a preset file, which becomes its folder and puts its name into the field.
    void setTargetFolder (const juce::String& path);
    const juce::String& getTargetFolder() const { return targetFolder; }
    juce::String getPresetName() const { return nameEditor.getText(); }
    // Why the last save failed, shown in the panel; empty until one has.
    const juce::String& getFailureMessage() const { return failureMessage; }

    void commit();

    // A random adjective and noun from the word lists, each with its first letter raised.
    static juce::String makeRandomPresetName();

    float unit = 9.0f;

private:
    juce::String refusalOf (const juce::String& name) const;
    void showFailure (const juce::String& message);
    void splitTarget (const juce::String& name);
    void close();
    void paintButtonFace (juce::Graphics& g, const juce::TextButton& button, const juce::String& caption,
                          juce::Colour idleFace) const;

    juce::String targetFolder;
    juce::String failureMessage;
    ZarvelinOruAudioProcessor* processor;
    juce::TextButton cancelButton, commitButton, randButton;
    juce::TextEditor nameEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CiOSSavePanel)
};
