#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Runs the browser's file dialogs. The system's one shows the framework's synchronous dialog.
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    // Shows the chooser with the framework's browser flags; the chosen file or folder, or an
    // empty File when the user cancelled.
    virtual juce::File browse (juce::FileChooser& chooser, int flags) = 0;

    static PresetFileDialogs& system();
};

// The clipboard the browser copies to and pastes from. The system's one is the desktop's.
class PresetClipboard
{
public:
    virtual ~PresetClipboard() = default;

    virtual void copyText (const juce::String& text) = 0;
    virtual juce::String getText() = 0;

    static PresetClipboard& system();
};
