/*
 * Lists the children of one node of the preset tree, a row each, with the column acting as the
 * list box's model. Clicks and selection changes both end in the owner's itemSelected, which gets
 * the picked node and this column's index. A double-click also hides the browser.
 */
#include "editor/browser/PresetViewerColumn.h"

#include "editor/browser/PresetViewer.h"
#include "editor/look/Palette.h"

#include <algorithm>

PresetViewerColumn::PresetViewerColumn (PresetViewer* ownerPanel, juce::ValueTree columnNode, int index)
    : owner (ownerPanel), node (std::move (columnNode)), columnIndex (index),
      listBox (std::make_unique<juce::ListBox> (juce::String(), nullptr))
{
    addAndMakeVisible (*listBox);
    listBox->setModel (this);
    listBox->setMultipleSelectionEnabled (true);
    listBox->setColour (juce::ListBox::textColourId, Palette::lightText);
    listBox->setColour (juce::ListBox::backgroundColourId, Palette::darkBackground.withAlpha ((juce::uint8) 0));
    listBox->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                               Palette::orange.withAlpha ((juce::uint8) 0x1a));
    resized();
}

PresetViewerColumn::~PresetViewerColumn()
{
    // The list box holds a plain pointer to this column as its model, so it goes first, while the
    // column's members still exist.
    listBox.reset();
}

void PresetViewerColumn::paint (juce::Graphics&) {}

void PresetViewerColumn::resized()
{
    // At a unit of 9 a row is 36 pixels high; the lower bound keeps a tiny unit from giving 0.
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

    auto fill = isFolder ? Palette::accentRed : Palette::orange;

    // Unselected rows fade to about 15% opacity for a folder and 10% for a preset.
    if (! selected)
        fill = fill.withAlpha ((juce::uint8) (isFolder ? 0x26 : 0x1a));

    g.setColour (fill);
    g.fillRoundedRectangle (box, 0.5f * u);

    g.setColour (selected ? Palette::browserBackground : Palette::lightText);
    g.setFont (g.getCurrentFont().withHeight (2.0f * u));
    g.drawText (item["name"].toString(), box.withX (box.getX() + u), juce::Justification::centredLeft, true);
}

void PresetViewerColumn::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    // A click on the row that is already the sole selection changes nothing for
    // selectedRowsChanged, so it is reported from here.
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
    // The row is -1 once nothing is selected; the owner then receives an invalid tree.
    owner->itemSelected (childAt (lastRowSelected), columnIndex);
}

juce::ValueTree PresetViewerColumn::childAt (int row) const
{
    return node.getChild (row);
}

bool PresetViewerColumn::mouseHasNotMoved (const juce::MouseEvent& event)
{
    // A distance of 0.4 pixels rounds to 0 and passes as a click; 0.6 rounds to 1 and is ignored
    // as a drag.
    return juce::roundToInt (event.mouseDownPosition.getDistanceFrom (event.position)) == 0;
}
