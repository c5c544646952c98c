/*
 * Declares a component that is also the model of its own list box, so the list's callbacks arrive
 * here and go on to the owning panel.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetViewer;

// One list column of the preset browser: the children of one tree node, one row each.
class PresetViewerColumn : public juce::Component,
                           public juce::ListBoxModel
{
public:
    PresetViewerColumn (PresetViewer* owner, juce::ValueTree node, int columnIndex);
    ~PresetViewerColumn() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // Scale for row height, text and margins; set it before resized().
    float unit = 9.0f;
    // Not owned, and used without a null check in the mouse and selection callbacks, so it must
    // outlive the column.
    PresetViewer* owner;
    juce::ValueTree node;
    int columnIndex;
    std::unique_ptr<juce::ListBox> listBox;

private:
    // Gives an invalid tree for a row out of range.
    juce::ValueTree childAt (int row) const;
    static bool mouseHasNotMoved (const juce::MouseEvent& event);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetViewerColumn)
};
