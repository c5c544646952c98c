/*
 * Shows the preset folder as a row of columns with a menu beside it, and carries out the menu's
 * actions. rebuild scans the disk into a tree whose presets are numbered in order; the columns
 * show nodes of that tree, and stepPreset finds presets by number. Picking a node goes through
 * itemSelected, which records selectedPath, the path that import, export, delete and save later
 * start from. Since rebuild replaces the tree and the columns, resized has to follow it to give
 * the new column its place. Import and export report through the status line that paint draws at
 * the bottom.
 */
#include "editor/browser/PresetViewer.h"

#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetArchive.h"
#include "core/FolderHandle.h"
#include "core/PresetFileText.h"
#include "core/UntrustedText.h"
#include "editor/browser/PresetTree.h"
#include "editor/browser/PresetViewerDeleteModal.h"
#include "editor/look/Palette.h"

#include <algorithm>

namespace
{
// The values serve as indexes into presetMenuItems and menuButtons and as the buttons' component
// IDs, so the order here has to match the order of the captions.
enum MenuItem { copyItem, pasteItem, importItem, exportItem, deleteItem, saveItem, closeItem };

// Columns count from 0, so at most four are open.
constexpr int lastColumn = 3;
constexpr int openFileFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int openFolderFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

// Every file name compared by its upper-cased code points, whatever the platform's own order.
void sortIgnoringCase (juce::Array<juce::File>& entries)
{
    // The entries share one folder, so comparing full paths orders them by name. Names that differ
    // only in case compare equal and keep the order of the listing.
    std::stable_sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
}

// The folder's entries but the hidden ones and those whose names are not strict UTF-8, which the
// framework's own listing reads past.
juce::Array<juce::File> listEntries (const juce::File& folder)
{
    juce::Array<juce::File> entries;
    juce::String why;
    const auto prefix = juce::File::addTrailingSeparator (folder.getFullPathName());

    for (const auto& name : FolderHandle::open (folder, why).childNames())
        if (name[0] != '.' && UntrustedText::isStrictUtf8 (name.data(), name.size()))
            entries.add (juce::File::createFileWithoutCheckingPath (prefix + juce::String::fromUTF8 (name.data(), (int) name.size())));

    return entries;
}

// The part of the name from its last dot on; empty without a dot.
juce::String extensionOf (const juce::File& file)
{
    // "Lead.old.zip" gives ".zip", with the dot and in the case it was written in.
    const auto name = file.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (dot) : juce::String();
}

// Sizes stop at zero instead of turning negative: with an inset of 2, a width of 10 becomes 6 and
// a width of 3 becomes 0.
juce::Rectangle<float> insetNonNegative (juce::Rectangle<float> r, float inset)
{
    return { r.getX() + inset, r.getY() + inset,
             std::max (0.0f, r.getWidth() - 2.0f * inset), std::max (0.0f, r.getHeight() - 2.0f * inset) };
}
} // namespace

// The captions at the start. itemSelected later renames the export and delete buttons, and paint
// reads the names from the buttons, not from this list.
const juce::StringArray PresetViewer::presetMenuItems { "Copy To Clipboard", "Paste From Clipboard",
                                                        "Import Preset / Zip", "Export Folder As Zip",
                                                        "Delete Folder", "Save Preset", "Close" };

// The folder must not be null, as rebuild reads through it at once. Processor, editor and folder
// are held by pointer and have to outlive the viewer.
PresetViewer::PresetViewer (ZarvelinOruAudioProcessor& processorToUse, juce::Component* owningEditor,
                            juce::File* folder)
    : processor (&processorToUse), editor (owningEditor), presetFolder (folder),
      fileDialogs (&PresetFileDialogs::system()), clipboard (&PresetClipboard::system())
{
    selectedPath = processor->presetFolder.getFullPathName();
    rebuild();

    for (int i = 0; i < presetMenuItems.size(); ++i)
    {
        auto* button = menuButtons.add (new juce::TextButton());
        addAndMakeVisible (button);
        button->setComponentID (juce::String (i));
        button->setName (presetMenuItems[i]);
        // Fully transparent but still clickable: the buttons take the mouse, and paint draws their
        // captions.
        button->setAlpha (0.0f);
        button->addListener (this);
    }
}

PresetViewer::~PresetViewer()
{
    // The columns hold a pointer to this viewer, so they are deleted first, while its other
    // members still exist.
    columns.clear();
    savePanel.reset();
    fileChooser.reset();
    deleteModal.reset();
    menuButtons.clear();
}

void PresetViewer::setFileDialogs (PresetFileDialogs& dialogs)
{
    // Kept by address, so the object has to outlive its use here; the same holds for the clipboard
    // below.
    fileDialogs = &dialogs;
}

void PresetViewer::setClipboard (PresetClipboard& clipboardToUse)
{
    clipboard = &clipboardToUse;
}

void PresetViewer::showStatus (const juce::String& message, bool isFailure)
{
    status = message;
    statusIsFailure = isFailure;
    repaint();
}

// Numbering starts again from 0 and the current preset becomes the first one. selectedPath is left
// as it was, so later menu actions still refer to the earlier selection.
void PresetViewer::rebuild()
{
    presetCount = 0;
    processor->currentPresetIndex = 0;
    // The columns show nodes of the old tree, so they go before it is emptied and replaced.
    columns.clear();

    if (tree.isValid())
        tree.removeAllChildren (nullptr);

    tree = makePresetNode ("Presets", {}, 0, -1);
    scanFolder (*presetFolder, tree, scanDepth);
    addColumn (tree);
}

// Adds folders and readable presets below parent, depth first in sorted order, so that numbers
// follow the order of display. Depth counts the levels still to enter: at 0 a subfolder gets its
// node, but its contents are not read.
void PresetViewer::scanFolder (juce::File folder, juce::ValueTree parent, int depth)
{
    if (! folder.isDirectory())
        return;

    auto entries = listEntries (folder);
    sortIgnoringCase (entries);

    for (const auto& entry : entries)
    {
        if (entry.isDirectory())
        {
            auto node = makePresetNode (entry.getFileName(), entry.getFullPathName(), 1, -1);

            if (depth > 0)
                scanFolder (entry, node, depth - 1);

            parent.appendChild (node, nullptr);
        }
        else if (entry.getFileName().endsWithIgnoreCase (".vnpreset"))
        {
            // Files that cannot be read or parsed are left out; the numbers stay consecutive.
            if (const auto root = PresetFileText::parseRootElement (entry))
            {
                // The label comes from the file's presetName attribute, not from the file name;
                // the path is what later opens the preset.
                parent.appendChild (makePresetNode (root->getStringAttribute ("presetName"),
                                                    entry.getFullPathName(), 2, presetCount),
                                    nullptr);
                ++presetCount;
            }
        }
    }
}

// Searches the tree for the preset with this number and leaves path unchanged when there is none.
// The return ends just the current level, and outer levels search on; as preset numbers are
// unique, no later match overwrites the path. Folders carry -1 and do not match a number from 0
// up.
void PresetViewer::findPresetPath (juce::ValueTree node, int index, juce::String& path)
{
    for (const auto& child : node)
    {
        if (child.hasProperty ("index") && (int) child["index"] == index)
        {
            path = child["path"].toString();
            return;
        }

        findPresetPath (child, index, path);
    }
}

// Steps around the ends: with 5 presets, +1 from number 4 gives 0 and -1 from number 0 gives 4. A
// longer step past an end lands on the same places, so +3 from 4 also gives 0.
void PresetViewer::stepPreset (int delta)
{
    int i = processor->currentPresetIndex + delta;

    if (i >= presetCount)
        i = 0;
    else if (i < 0)
        i = presetCount - 1;

    processor->currentPresetIndex = i;

    juce::String path;
    findPresetPath (tree, i, path);
    processor->openPresetFile (juce::File (path));
    repaintEditor();
}

// The new column's number is the count before it is added, so the first one is 0. It has no bounds
// until resized runs.
void PresetViewer::addColumn (juce::ValueTree node)
{
    // Behind the menu and any open box: a fourth column reaches over the menu.
    auto* column = columns.add (new PresetViewerColumn (this, std::move (node), columns.size()));
    addAndMakeVisible (column, 0);
}

void PresetViewer::resized()
{
    const float u = unit;
    const float h = (float) getHeight();
    // The width is cut into seven strips: two for each of the first three columns and the last for
    // the menu. At a width of 700 and a unit of 9, column 1 starts at 209 and is 182 wide, and the
    // menu starts at 600.
    const float s = (float) getWidth() / 7.0f;

    for (int i = 0; i < columns.size(); ++i)
    {
        auto* column = columns.getUnchecked (i);
        // Set before setBounds, which can trigger the column's own layout at once.
        column->unit = u;
        column->setBounds (juce::roundToInt ((float) i * 2.0f * s + u), juce::roundToInt (2.0f * u),
                           juce::roundToInt (std::max (2.0f * s - 2.0f * u, 0.0f)),
                           juce::roundToInt (std::max (h - 4.0f * u, 0.0f)));
    }

    // The height is shared out in fifteenths, so the seven items fill a little under half of it:
    // at a height of 468 and a unit of 9 each is 30 high.
    const float itemHeight = (h - 2.0f * u) / 15.0f;

    for (int i = 0; i < menuButtons.size(); ++i)
        menuButtons.getUnchecked (i)->setBounds (juce::roundToInt (6.0f * s),
                                                 juce::roundToInt (1.5f * u + (float) i * itemHeight),
                                                 juce::roundToInt (0.9f * s), juce::roundToInt (itemHeight));
}

void PresetViewer::paint (juce::Graphics& g)
{
    const float u = unit;
    g.fillAll (Palette::browserBackground);
    g.setFont (2.0f * u);

    for (int i = 0; i < menuButtons.size(); ++i)
    {
        const auto* button = menuButtons.getUnchecked (i);
        const auto r = insetNonNegative (button->getBounds().toFloat(), 0.2f * u);

        g.setColour (button->isDown() ? Palette::lightText : Palette::dimText);
        g.drawText (button->getName(), r, juce::Justification::centred, true);

        // A line divides each item from the next; the last one, Close, has none below it.
        if (i < closeItem)
        {
            g.setColour (Palette::dimText.withAlpha ((juce::uint8) 0x80));
            g.drawLine (r.getX(), r.getBottom(), r.getRight(), r.getBottom(), 0.1f * u);
        }
    }

    // In the strip below the columns, as wide as the three of them.
    const float s = (float) getWidth() / 7.0f;
    g.setColour (statusIsFailure ? Palette::orange : Palette::dimText);
    g.drawText (status, juce::Rectangle<float> (u, (float) getHeight() - 2.0f * u, std::max (0.0f, 6.0f * s - 2.0f * u), 2.0f * u),
                juce::Justification::centredLeft, true);
}

void PresetViewer::itemSelected (juce::ValueTree node, int column)
{
    selectedPath = node["path"].toString();
    // A folder opens one more column unless it was picked in the last one.
    const bool opensColumn = node.hasType ("Folder") && column != lastColumn;

    if (opensColumn)
    {
        // Drops the columns to the right of the one that was clicked, which itself stays. With
        // three open, a folder picked in column 0 removes columns 1 and 2, and its contents become
        // the new column 1.
        columns.removeRange (column + 1, columns.size());
        addColumn (node);

        for (auto* each : columns)
            each->listBox->updateContent();

        resized();
    }
    else
    {
        processor->openPresetFile (juce::File (selectedPath));
        // Makes stepPreset go on from the preset that was picked.
        processor->currentPresetIndex = node["index"];
        repaintEditor();
    }

    // The names are what paint draws, so the captions change with the kind of selection.
    // Repainting a transparent button redraws the viewer beneath it.
    menuButtons[exportItem]->setName (opensColumn ? "Export Folder As Zip" : "Export Single Preset");
    menuButtons[exportItem]->repaint();
    menuButtons[deleteItem]->setName (opensColumn ? "Delete Folder" : "Delete Preset");
    menuButtons[deleteItem]->repaint();
}

void PresetViewer::buttonClicked (juce::Button* button)
{
    // The ID was set to the item's index in the constructor. Text that is not a number would read
    // as 0, the copy item.
    switch (button->getComponentID().getIntValue())
    {
        case copyItem:   copyToClipboard(); break;
        case pasteItem:  pasteFromClipboard(); break;
        case importItem: importPresetOrZip(); break;
        case exportItem: exportSelection(); break;
        case deleteItem: openDeleteModal(); break;
        case saveItem:   openSavePanel(); break;
        case closeItem:  hidePanel(); repaintEditor(); break;
        default: break;
    }
}

void PresetViewer::copyToClipboard()
{
    juce::String text;
    processor->presetToText (text);
    clipboard->copyText (text);
    hidePanel();
}

void PresetViewer::pasteFromClipboard()
{
    processor->pastePresetText (clipboard->getText());
    hidePanel();
}

// Imports land beside the selection: in a selected folder itself, or in the folder that holds a
// selected preset. With nothing selected they go to the top folder.
juce::File PresetViewer::importTargetFolder() const
{
    if (selectedPath.isEmpty())
        return *presetFolder;

    const juce::File selected (selectedPath);
    return selected.isDirectory() ? selected : selected.getParentDirectory();
}

// Returns false when the viewer was deleted while the dialog ran; the caller must then return
// without touching a member. Cancelling is not a failure: it returns true with an empty file in
// chosen.
bool PresetViewer::runFileDialog (const juce::String& title, const juce::String& pattern, int flags, juce::File& chosen)
{
    const juce::Component::SafePointer<PresetViewer> self (this);
    // Read before the dialog opens; from there until self is checked no member is used.
    auto* dialogs = fileDialogs;

    // Held here while it runs: the panel, and with it fileChooser, may be gone when it returns.
    fileChooser.reset();
    auto chooser = std::make_unique<juce::FileChooser> (title,
                                                        juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                        pattern);
    chosen = dialogs->browse (*chooser, flags);

    if (self == nullptr)
        return false;

    fileChooser = std::move (chooser);
    return true;
}

void PresetViewer::importPresetOrZip()
{
    juce::File chosen;

    if (! runFileDialog ("Import Preset Or Zip...", {}, openFileFlags, chosen))
        return;

    if (chosen != juce::File())
        importFile (chosen);

    // Runs after a cancelled dialog as well, so the tree is read from disk again either way.
    rebuild();
    resized();
}

void PresetViewer::importFile (const juce::File& file)
{
    const auto extension = extensionOf (file);
    const auto target = importTargetFolder();

    // The case counts here: "A.ZIP" is unpacked, while "A.Zip" falls through to the refusal.
    if (extension == ".zip" || extension == ".ZIP")
        showStatus (PresetArchive::unpackInto (file, target, processor->presetFileTag));
    else if (extension == ".vnpreset")
        importPreset (file, target);
    else
        showStatus (file.getFileName() + " not imported: only .vnpreset and .zip files can be", true);
}

void PresetViewer::importPreset (const juce::File& file, const juce::File& target)
{
    const auto element = PresetFileText::parseRootElement (file);

    // Checked before anything is applied, so a file with another root element leaves the current
    // settings as they are.
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (processor->presetFileTag))
    {
        showStatus (file.getFileName() + " not imported: it is not a preset that can be read", true);
        return;
    }

    // Applied before saving, so when the save fails the preset is still loaded, which the second
    // message tells.
    processor->applyPresetXml (*element);

    if (processor->savePresetFile (target.getChildFile (file.getFileName())))
        showStatus ("Imported 1 preset into " + target.getFileName(), false);
    else
        showStatus (file.getFileName() + " applied but not saved into " + target.getFileName(), true);
}

void PresetViewer::exportSelection()
{
    const juce::File selected (selectedPath);
    const bool isFolder = selected.isDirectory();
    // A folder "Bass" is exported as "Bass.zip"; a preset keeps its file name. Both are worked out
    // before the dialog, which picks just the folder they go into.
    const auto name = isFolder ? selected.getFileName() + ".zip" : selected.getFileName();
    juce::File chosen;

    // The order of the two tests tells a deleted viewer from a cancelled dialog, though both end
    // the export without a message.
    if (! runFileDialog ("Export to...", name, openFolderFlags, chosen) || chosen == juce::File())
        return;

    const auto destination = chosen.getChildFile (name);
    showStatus (isFolder ? PresetArchive::exportFolder (selected, destination)
                         : PresetArchive::exportPreset (selected, destination));
}

void PresetViewer::openDeleteModal()
{
    if (selectedPath.isEmpty())
        return;

    // An earlier box is removed before its successor is made, so that two are not open at once.
    deleteModal.reset();
    deleteModal = std::make_unique<PresetViewerDeleteModal> (selectedPath);
    addAndMakeVisible (*deleteModal);
    deleteModal->unit = unit;
    deleteModal->setBounds (getLocalBounds());
}

void PresetViewer::openSavePanel()
{
    // Without a selection the preset goes into the processor's own preset folder.
    if (selectedPath.isEmpty())
        selectedPath = processor->presetFolder.getFullPathName();

    savePanel.reset();
    savePanel = std::make_unique<CiOSSavePanel> (processor);
    addAndMakeVisible (*savePanel);
    savePanel->unit = unit;
    savePanel->setTargetFolder (selectedPath);

    const float s = (float) getWidth() / 7.0f;
    // Placed by the strips of the layout, with the width setting the height too: at a width of 700
    // the panel is 500 by 200, with its corner at 100, 100.
    savePanel->setBounds ((int) s, (int) s, (int) (5.0f * s), (int) (2.0f * s));
}

// The viewer is just hidden: tree, columns, selection and status stay for the next time it is
// shown.
void PresetViewer::hidePanel()
{
    setVisible (false);
}

void PresetViewer::repaintEditor()
{
    // The viewer can be made without an editor, and then there is nothing to repaint.
    if (editor != nullptr)
        editor->repaint();
}
