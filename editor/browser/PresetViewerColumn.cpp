/*
 * Shows the children of one tree node as list rows and reports picks to the owning panel. The list
 * box asks this object, its model, for the row count and the drawing of each row, and both are
 * read from the node at that moment, so there is no second copy of the rows to keep in step.
 * Clicks, double clicks and selection changes all end in the owner's itemSelected with the child
 * node and this column's index.
 */
#include "editor/browser/PresetViewerColumn.h"

#include "editor/browser/PresetViewer.h"

#include <algorithm>

PresetViewerColumn::PresetViewerColumn (PresetViewer* ownerPanel, juce::ValueTree columnNode, int index)
    : owner (ownerPanel), node (std::move (columnNode)), columnIndex (index),
      listBox (std::make_unique<juce::ListBox> (juce::String(), nullptr))
{
    addAndMakeVisible (*listBox);
    listBox->setModel (this);
    listBox->setMultipleSelectionEnabled (true);
    listBox->setColour (juce::ListBox::textColourId, juce::Colour (0xffe7e7e7));
    listBox->setColour (juce::ListBox::backgroundColourId, juce::Colour (0x0029292a));
    listBox->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x1ac75a16));
    // Applies row height and scroll bar width for the default unit; a later change of unit shows
    // only once resized() runs again.
    resized();
}

PresetViewerColumn::~PresetViewerColumn()
{
    // The list box holds a raw pointer to this column as its model, so it goes first, while the
    // column is still whole.
    listBox.reset();
}

void PresetViewerColumn::paint (juce::Graphics&) {}

void PresetViewerColumn::resized()
{
    // With unit 9 a row is 36 pixels high; a unit below 0.25 would truncate to 0, hence the
    // minimum of 1.
    listBox->setRowHeight (std::max (1, (int) (unit * 4.0f)));
    listBox->setBounds (0, 0, getWidth(), getHeight());

    // 0 or less gives the look-and-feel's default thickness.
    listBox->getViewport()->setScrollBarThickness ((int) (unit * 1.5f));
}

int PresetViewerColumn::getNumRows()
{
    return node.isValid() ? node.getNumChildren() : 0;
}

void PresetViewerColumn::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto item = childAt (row);
    const bool isFolder = item.hasType ("Folder");
    const float u = unit;
    const juce::Rectangle<float> box (0.2f * u, 0.2f * u,
                                      std::max (0.0f, (float) width - 0.4f * u),
                                      std::max (0.0f, (float) height - 0.4f * u));

    auto fill = juce::Colour (isFolder ? 0xffd90130 : 0xffc75a16);

    // The uint8 cast selects the 0 to 255 overload of withAlpha, not the float one: 0x26 is about
    // 15 percent, 0x1a about 10.
    if (! selected)
        fill = fill.withAlpha ((juce::uint8) (isFolder ? 0x26 : 0x1a));

    g.setColour (fill);
    g.fillRoundedRectangle (box, 0.5f * u);

    g.setColour (juce::Colour (selected ? 0xff0a0a0a : 0xffe7e7e7));
    g.setFont (g.getCurrentFont().withHeight (2.0f * u));
    g.drawText (item["name"].toString(), box.withX (box.getX() + u), juce::Justification::centredLeft, true);
}

void PresetViewerColumn::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (mouseHasNotMoved (event))
        owner->itemSelected (childAt (row), columnIndex);
}

void PresetViewerColumn::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    if (! mouseHasNotMoved (event))
        return;

    owner->itemSelected (childAt (row), columnIndex);
    owner->setVisible (false);

    if (auto* editor = owner->getParentComponent())
        editor->repaint();
}

void PresetViewerColumn::selectedRowsChanged (int lastRowSelected)
{
    // After a deselection the row is -1, for which childAt gives an invalid tree, so the owner
    // must accept an invalid node.
    owner->itemSelected (childAt (lastRowSelected), columnIndex);
}

juce::ValueTree PresetViewerColumn::childAt (int row) const
{
    return node.getChild (row);
}

bool PresetViewerColumn::mouseHasNotMoved (const juce::MouseEvent& event)
{
    // Movement that rounds to 0 still counts as a click: 0.4 pixels passes, a whole pixel does
    // not, so drags pick nothing.
    return juce::roundToInt (event.mouseDownPosition.getDistanceFrom (event.position)) == 0;
}
