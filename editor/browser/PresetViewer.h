#pragma once

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/browser/PresetBrowserSeams.h"
#include "editor/browser/PresetViewerColumn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CiOSSavePanel;

// The preset browser: up to four columns of the preset tree on the left, a seven-item menu in the
// last seventh of the width. Lies over the whole editor while it is visible.
class PresetViewer : public juce::Component,
                     public juce::Button::Listener
{
public:
    class PresetViewerDeleteModal;

    // Labels of the menu items 0 to 6, before anything is picked.
    static const juce::StringArray presetMenuItems;

    // How many folder levels below the preset folder the tree reads: presets lie at most one deeper.
    static constexpr int scanDepth = 2;

    PresetViewer (ZarvelinOruAudioProcessor& processor, juce::Component* editor, juce::File* presetFolder);
    ~PresetViewer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // Called by the columns when a row is picked. Virtual so that a test can watch the reports.
    virtual void itemSelected (juce::ValueTree node, int column);

    void rebuild();
    void scanFolder (juce::File folder, juce::ValueTree parent, int depth);
    void findPresetPath (juce::ValueTree node, int index, juce::String& path);
    void stepPreset (int delta);

    // The dialogs and the clipboard the menu uses; the system's own unless replaced. Not owned.
    void setFileDialogs (PresetFileDialogs& dialogs);
    void setClipboard (PresetClipboard& clipboard);

    float unit = 9.0f;
    int presetCount = 0;
    juce::ValueTree tree;
    juce::String selectedPath;
    juce::OwnedArray<PresetViewerColumn, juce::CriticalSection> columns;
    juce::OwnedArray<juce::TextButton> menuButtons;
    std::unique_ptr<PresetViewerDeleteModal> deleteModal;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<CiOSSavePanel> savePanel;

private:
    void addColumn (juce::ValueTree node);
    void copyToClipboard();
    void pasteFromClipboard();
    void importPresetOrZip();
    void exportSelection();
    void openDeleteModal();
    void openSavePanel();
    void hidePanel();
    void repaintEditor();
    juce::File importTargetFolder() const;
    void importFile (const juce::File& file);
    // Runs a dialog; chosen is empty when it was cancelled. False when the panel was destroyed
    // while the dialog ran: the caller must then return without touching anything of it.
    bool runFileDialog (const juce::String& title, const juce::String& pattern, int flags, juce::File& chosen);

    ZarvelinOruAudioProcessor* processor;
    juce::Component* editor;
    juce::File* presetFolder;
    PresetFileDialogs* fileDialogs;
    PresetClipboard* clipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetViewer)
};
