/*
 * Hosts an editor it does not own in a desktop window that copies the editor's size, and records
 * that painting has happened.
 */
#include "HostWindow.h"

HostWindow::HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
{
    addAndMakeVisible (editor);
    setBounds (editor.getBounds().withPosition (40, 40));
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
}

HostWindow::~HostWindow()
{
    // Detaches the editor without deleting it, so it must still be alive here.
    removeChildComponent (&editor);
}

void HostWindow::childBoundsChanged (juce::Component* child)
{
    if (child == &editor)
        setSize (editor.getWidth(), editor.getHeight());
}

void HostWindow::paintOverChildren (juce::Graphics&)
{
    painted = true;
}
