#include "editor/browser/CiOSSavePanel.h"

#include "editor/browser/PresetNameWords.h"
#include "editor/browser/PresetViewer.h"
#include "editor/look/Palette.h"

namespace
{
const char* const presetExtension = ".vnpreset";

const juce::Colour randomFace = Palette::accentRed.withAlpha ((juce::uint8) 0x3d);

// Both separators count, so that a target written on either platform splits the same way.
int lastSeparator (const juce::String& path)
{
    return juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
}

// The file name without its extension; a name that starts with its only dot keeps it.
juce::String fileNameWithoutExtension (const juce::String& path)
{
    const auto name = path.substring (lastSeparator (path) + 1);
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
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
        button->setAlpha (0.0f);
        button->addListener (this);
    }

    cancelButton.setComponentID ("CANCEL");
    commitButton.setComponentID ("COMMIT");
    randButton.setComponentID ("RAND");

    addAndMakeVisible (nameEditor);
    nameEditor.setText ("Default", true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, Palette::lightText.withAlpha ((juce::uint8) 0x1a));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::lightText.withAlpha ((juce::uint8) 0x4c));
    nameEditor.setColour (juce::TextEditor::textColourId, Palette::lightText);
    nameEditor.applyColourToAllText (Palette::lightText);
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

    if (! target.isDirectory() && target.isAChildOf (processor->presetFolder))
        splitTarget (fileNameWithoutExtension (targetFolder));
}

// The target becomes its parent folder, never one above the preset folder, and the field shows
// the given name.
void CiOSSavePanel::splitTarget (const juce::String& name)
{
    const auto& presetFolder = processor->presetFolder;
    const juce::File parent (targetFolder.substring (0, juce::jmax (0, lastSeparator (targetFolder))));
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

    cancelButton.setBounds (r (2.0f * u), r (h - 4.0f * u), r (9.0f * u), r (2.0f * u));
    commitButton.setBounds (r (13.0f * u), r (h - 4.0f * u), r (9.0f * u), r (2.0f * u));
    randButton.setBounds (r (w - 15.0f * u), r (h - 4.0f * u), r (13.0f * u), r (2.0f * u));
    nameEditor.setBounds (r (11.0f * u), r (5.25f * u), r (20.0f * u), r (3.0f * u));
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

    g.setFont (2.5f * u);

    const auto folderName = targetFolder.substring (lastSeparator (targetFolder) + 1);
    const std::pair<float, juce::String> hints[] = {
        { 5.0f, "Preset name: " },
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

    paintButtonFace (g, cancelButton, "Cancel", Palette::panel);
    paintButtonFace (g, commitButton, "Save", Palette::panel);
    paintButtonFace (g, randButton, "Random Name", randomFace);
}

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

void CiOSSavePanel::commit()
{
    const auto name = nameEditor.getText();
    targetFolder = targetFolder + "/" + name + presetExtension;

    const juce::File folder (targetFolder.substring (0, targetFolder.lastIndexOfChar ('/') + 1));

    if (! folder.exists())
        folder.createDirectory();

    if (! processor->savePresetFile (juce::File (targetFolder)))
    {
        // Back to the attempted file's folder and name, so that saving again tries the same file.
        splitTarget (name.substring (lastSeparator (name) + 1));
        return;
    }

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
    const auto adjective = presetNameAdjectives[random.nextInt (999)];
    const auto noun = presetNameNouns[random.nextInt (999)];
    return withFirstLetterRaised (adjective) + " " + withFirstLetterRaised (noun);
}

void CiOSSavePanel::close()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
