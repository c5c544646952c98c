/*
 * Asks for a preset name and saves the preset under the target folder. setTargetFolder() sets the
 * place, the name may add folders with "/", refusalOf() checks the two together, and commit()
 * creates folders and writes. targetFolder holds a folder while the user types, but commit() turns
 * it into the full file path, and splitTarget() turns it back after a failed write. Cancelling or
 * saving ends with the panel detaching itself from its parent.
 */
#include "editor/browser/CiOSSavePanel.h"

#include "editor/browser/PresetNameWords.h"
#include "editor/browser/PresetViewer.h"
#include "editor/look/Palette.h"

#include <cstring>

namespace
{
const char* const presetExtension = ".vnpreset";
const char* const nameLabel = "Preset name: ";

// The longest file or folder name the file systems here take.
constexpr int maximumNameBytes = 255;

const juce::Colour randomFace = Palette::accentRed.withAlpha ((juce::uint8) 0x3d);

// Both separators count, so that a target written on either platform splits the same way.
int lastSeparator (const juce::String& path)
{
    // Gives -1 when there is no separator, so adding 1 makes callers start at the first character.
    return juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}

// The file name without its extension; a name that starts with its only dot keeps it.
juce::String fileNameWithoutExtension (const juce::String& path)
{
    const auto name = path.substring (lastSeparator (path) + 1);
    // Only the last dot counts: "a.b.vnpreset" becomes "a.b".
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::Font textFont (float unit)
{
    return juce::Font (2.5f * unit);
}

// The field begins after the label's text, whatever the typeface makes of it.
float nameFieldLeft (float unit)
{
    // The label's trailing space is left out of the measurement and half a unit added instead. At
    // unit 10, a label 120 wide ends at 130 and the field starts at 135; a short label falls back
    // to 110.
    const auto labelEnd = unit + textFont (unit).getStringWidthFloat (juce::String (nameLabel).trimEnd());
    return juce::jmax (11.0f * unit, labelEnd + 0.5f * unit);
}

bool holdsControlCharacter (const juce::String& text)
{
    for (auto character = text.getCharPointer(); ! character.isEmpty();)
    {
        const auto c = character.getAndAdvance();

        // Covers the C1 range up to 0x9f as well as the ASCII controls, comparing whole characters
        // rather than bytes.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            return true;
    }
    return false;
}

// How many folders lie between the preset folder and `folder`; -1 when it is not inside.
int levelBelow (const juce::File& presetFolder, juce::File folder)
{
    int level = 0;

    // Climbs from the folder towards the root: the preset folder itself gives 0, a folder two
    // levels down gives 2.
    for (; folder != presetFolder; ++level)
    {
        const auto parent = folder.getParentDirectory();

        // The root is its own parent, so reaching it means the preset folder was not on the way;
        // without this test the loop would not end.
        if (parent == folder)
            return -1;

        folder = parent;
    }
    return level;
}

juce::String withFirstLetterRaised (const juce::String& word)
{
    return word.substring (0, 1).toUpperCase() + word.substring (1);
}
} // namespace

CiOSSavePanel::CiOSSavePanel (ZarvelinOruAudioProcessor* owner)
    : processor (owner)
{
    for (auto* button : { &cancelButton, &commitButton, &randButton })
    {
        addAndMakeVisible (button);
        // Invisible but still clickable: the buttons take the mouse while paintButtonFace() draws
        // what the user sees.
        button->setAlpha (0.0f);
        button->addListener (this);
    }

    // buttonClicked() tells the buttons apart by these IDs, so the strings must match there.
    cancelButton.setComponentID ("CANCEL");
    commitButton.setComponentID ("COMMIT");
    randButton.setComponentID ("RAND");

    addAndMakeVisible (nameEditor);
    nameEditor.setText ("Default", true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, Palette::lightText.withAlpha ((juce::uint8) 0x1a));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::lightText.withAlpha ((juce::uint8) 0x4c));
    nameEditor.setColour (juce::TextEditor::textColourId, Palette::lightText);
    // The text was set before the colours, and a new text colour does not reach text already in
    // the field.
    nameEditor.applyColourToAllText (Palette::lightText);
    nameEditor.setColour (juce::TextEditor::highlightColourId, Palette::accentRed.withAlpha ((juce::uint8) 0xcc));
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, Palette::lightText);
    nameEditor.setColour (juce::CaretComponent::caretColourId, Palette::lightText);
    // Longer than "Default", so the whole word is selected and the first key typed replaces it.
    nameEditor.setHighlightedRegion ({ 0, 20 });
    nameEditor.addListener (this);
}

CiOSSavePanel::~CiOSSavePanel() = default;

// Resolved once here, never while painting: a preset file inside the preset folder becomes its
// folder and its name goes into the field.
void CiOSSavePanel::setTargetFolder (const juce::String& path)
{
    targetFolder = path;
    const juce::File target (targetFolder);

    // A directory, or a path outside the preset folder, is kept as it is; refusalOf() turns down
    // the outside one when the user saves.
    if (! target.isDirectory() && target.isAChildOf (processor->presetFolder))
        splitTarget (fileNameWithoutExtension (targetFolder));
}

// The target becomes its parent folder, never one above the preset folder, and the field shows
// the given name.
void CiOSSavePanel::splitTarget (const juce::String& name)
{
    const auto& presetFolder = processor->presetFolder;
    // Without a separator the index is -1, which is raised to 0 and gives an empty path rather
    // than a negative length.
    const juce::File parent (targetFolder.substring (0, juce::jmax (0, lastSeparator (targetFolder))));
    // isAChildOf() does not count the folder itself, so equality has to be tested separately.
    const bool insidePresetFolder = parent == presetFolder || parent.isAChildOf (presetFolder);

    nameEditor.setText (name, true);
    targetFolder = (insidePresetFolder ? parent : presetFolder).getFullPathName();
}

void CiOSSavePanel::resized()
{
    const auto u = unit;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = [] (float value) { return juce::roundToInt (value); };

    // These are the click areas; the painted faces reach half a unit further on each side.
    cancelButton.setBounds (r (2.0f * u), r (h - 4.0f * u), r (9.0f * u), r (2.0f * u));
    commitButton.setBounds (r (13.0f * u), r (h - 4.0f * u), r (9.0f * u), r (2.0f * u));
    randButton.setBounds (r (w - 15.0f * u), r (h - 4.0f * u), r (13.0f * u), r (2.0f * u));
    // The left edge comes from measuring the label, so it moves with the font paint() uses for
    // that label.
    nameEditor.setBounds (r (nameFieldLeft (u)), r (5.25f * u), r (20.0f * u), r (3.0f * u));
    nameEditor.applyFontToAllText (juce::Font (2.0f * u));
}

void CiOSSavePanel::paint (juce::Graphics& g)
{
    const auto u = unit;

    g.fillAll (Palette::darkBackground);

    // Truncated, so there is no frame below unit 10.
    const auto thickness = (int) (u * 0.1f);

    if (thickness > 0)
    {
        g.setColour (Palette::lightText);
        g.drawRect (getLocalBounds(), thickness);
    }

    g.setFont (textFont (u));

    const auto folderName = targetFolder.substring (lastSeparator (targetFolder) + 1);
    const std::pair<float, juce::String> hints[] = {
        { 5.0f, nameLabel },
        { 9.0f, "To make a new folder, add a / between the folder and preset names." },
        { 12.0f, "For example, entering Foo/Bar will create a preset named Bar" },
        { 15.0f, "in a folder named Foo." },
    };
    const auto textLine = [u] (float y) { return juce::Rectangle<float> (u, y * u, 60.0f * u, 4.0f * u); };

    g.setColour (Palette::lightText);
    g.drawText ("Saving to folder '" + folderName + "'", textLine (1.0f), juce::Justification::centredLeft, true);

    g.setColour (Palette::dimText);

    for (const auto& [y, text] : hints)
        g.drawText (text, textLine (y), juce::Justification::centredLeft, true);

    g.setColour (Palette::lightText);
    g.drawText (failureMessage, textLine (19.0f), juce::Justification::centredLeft, true);

    paintButtonFace (g, cancelButton, "Cancel", Palette::panel);
    paintButtonFace (g, commitButton, "Save", Palette::panel);
    paintButtonFace (g, randButton, "Random Name", randomFace);
}

// Draws a button in the panel's own paint, taking place and pressed state from the transparent
// button. Pressing swaps in the accent face with dark text.
void CiOSSavePanel::paintButtonFace (juce::Graphics& g, const juce::TextButton& button, const juce::String& caption,
                                     juce::Colour idleFace) const
{
    const auto bounds = button.getBounds().toFloat();
    const bool down = button.isDown();

    g.setColour (down ? Palette::accentRed : idleFace);
    g.fillRoundedRectangle (bounds.expanded (0.5f * unit), 0.25f * unit);
    g.setColour (down ? Palette::darkBackground : Palette::lightText);
    g.drawText (caption, bounds, juce::Justification::centred, true);
}

void CiOSSavePanel::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    if (id == "CANCEL")
    {
        // Has to happen before close(), which removes the panel from its parent and leaves no
        // viewer to find.
        if (auto* viewer = dynamic_cast<PresetViewer*> (getParentComponent()))
            viewer->resized();

        close();
    }
    else if (id == "COMMIT")
    {
        commit();
    }
    else if (id == "RAND")
    {
        nameEditor.setText (makeRandomPresetName(), true);
        nameEditor.repaint();
    }
}

void CiOSSavePanel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

// Why `name` cannot be saved into the target folder, or empty when it can. Every refused name would
// write outside the preset folder, make a file the browser hides or never reads, or fail.
juce::String CiOSSavePanel::refusalOf (const juce::String& name) const
{
    if (name.isEmpty())
        return "Type a name for the preset.";
    if (name.startsWithChar ('/'))
        return "A name cannot start with \"/\".";
    if (holdsControlCharacter (name))
        return "A name cannot hold control characters.";

    // Empty tokens are kept, so "A//B" and "A/" each produce an empty component that is refused
    // below.
    const auto components = juce::StringArray::fromTokens (name, "/", "");

    for (int i = 0; i < components.size(); ++i)
    {
        const auto& component = components[i];
        const bool isPresetName = i == components.size() - 1;
        // The last component becomes the file name, so the 9 bytes of the extension count too: a
        // preset name may take 246 bytes, a folder name 255. Bytes are counted, not characters.
        const auto bytes = component.getNumBytesAsUTF8() + (isPresetName ? std::strlen (presetExtension) : 0);

        if (component.isEmpty())
            return "A folder or preset name is empty.";
        if (component == "." || component == "..")
            return "\"" + component + "\" is not a folder or preset name.";
        if (component.startsWithChar ('.'))
            return "A name that starts with \".\" is hidden from the browser.";
        if (bytes > maximumNameBytes)
            return "A folder or preset name is longer than " + juce::String (maximumNameBytes) + " bytes.";
    }

    // Adds the folder's depth to the components typed: one level down, "Foo/Bar" makes 3, which
    // must not exceed scanDepth + 1. The preset's own name counts as a level.
    const auto level = levelBelow (processor->presetFolder, juce::File (targetFolder));
    const int deepestLevel = PresetViewer::scanDepth + 1;

    if (level < 0)
        return "The folder is outside the preset folder.";
    if (level + components.size() > deepestLevel)
        return "Too many folders: the browser shows " + juce::String (deepestLevel) + " levels.";

    return {};
}

void CiOSSavePanel::showFailure (const juce::String& message)
{
    failureMessage = message;
    repaint();
}

// Checks, creates folders, saves and then closes. Both failure paths return before close(), so the
// panel stays open with its message and the user can try again.
void CiOSSavePanel::commit()
{
    const auto name = nameEditor.getText();
    const auto refusal = refusalOf (name);

    if (refusal.isNotEmpty())
    {
        showFailure (refusal);
        return;
    }

    // From here targetFolder names a file: "/P" with "Foo/Bar" becomes "/P/Foo/Bar.vnpreset", and
    // the folder below is "/P/Foo/".
    targetFolder = targetFolder + "/" + name + presetExtension;

    const juce::File folder (targetFolder.substring (0, targetFolder.lastIndexOfChar ('/') + 1));

    // Creates missing parents as well. Its result is not looked at; if the folder cannot be made,
    // the save below is what reports the failure.
    if (! folder.exists())
        folder.createDirectory();

    if (! processor->savePresetFile (juce::File (targetFolder)))
    {
        // Back to the attempted file's folder and name, so that saving again tries the same file.
        splitTarget (name.substring (lastSeparator (name) + 1));
        showFailure ("The preset could not be written.");
        return;
    }

    // Done while the panel is still a child of the viewer. The list is rebuilt first so that the
    // layout works with the new preset.
    if (auto* viewer = dynamic_cast<PresetViewer*> (getParentComponent()))
    {
        viewer->rebuild();
        viewer->resized();
    }

    close();
}

juce::String CiOSSavePanel::makeRandomPresetName()
{
    juce::Random random;
    // nextInt (999) gives 0 to 998, so both word lists need at least 999 entries.
    const auto adjective = presetNameAdjectives[random.nextInt (999)];
    const auto noun = presetNameNouns[random.nextInt (999)];
    // "red" and "moon" give "Red Moon"; the space keeps the two words in one component, so no
    // folder is created.
    return withFirstLetterRaised (adjective) + " " + withFirstLetterRaised (noun);
}

void CiOSSavePanel::close()
{
    // Detaches the panel without deleting it, so its owner still holds it; without a parent
    // nothing happens.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
