/*
 * Asks for confirmation, deletes the target and refreshes the browser. The constructor makes two
 * transparent buttons that only catch clicks, while paint draws their faces at the same bounds.
 * buttonClicked tells them apart by component ID, runs deleteTarget and reports the outcome to the
 * parent if that is a PresetViewer. The box closes after a cancel or a successful deletion and
 * stays open after a failed one.
 */
#include "editor/browser/PresetViewerDeleteModal.h"

#include "core/FolderHandle.h"
#include "editor/look/Palette.h"

namespace
{
const char* const doItId = "Do It!";
const char* const cancelId = "Cancel";

// Built from Palette colours during static initialisation. That order holds because those are
// inline variables defined earlier in this translation unit.
const juce::Colour dimmedBackground = Palette::darkBackground.withAlpha ((juce::uint8) 0xbf);
const juce::Colour idleFace = Palette::accentRed.withAlpha ((juce::uint8) 0x40);

// The last path component, cut before its last dot.
juce::String nameWithoutExtension (const juce::String& path)
{
    // Without a separator both searches give -1, so the name starts at 0. "/a/b/Warm.Pad.xyz"
    // becomes "Warm.Pad": only the text after the last dot goes.
    auto name = path.substring (juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\')) + 1);
    const auto dot = name.lastIndexOfChar ('.');
    return dot >= 0 ? name.substring (0, dot) : name;
}
} // namespace

PresetViewer::PresetViewerDeleteModal::PresetViewerDeleteModal (const juce::String& path)
    : targetPath (path)
{
    // The order matters: resized places buttons[0] on the left and buttons[1] on the right.
    for (auto* id : { doItId, cancelId })
    {
        auto* button = buttons.add (new juce::TextButton());
        addAndMakeVisible (button);
        button->setComponentID (id);
        // A component with alpha 0 is still visible to hit testing, so it takes clicks without
        // drawing anything over the painted face.
        button->setAlpha (0.0f);
        button->addListener (this);
    }
}

PresetViewer::PresetViewerDeleteModal::~PresetViewerDeleteModal() = default;

juce::String PresetViewer::PresetViewerDeleteModal::question() const
{
    const auto name = nameWithoutExtension (targetPath);

    // Looks at the disk on each call, and paint calls this, so the wording follows what the path
    // is at that moment.
    if (juce::File (targetPath).isDirectory())
        return "Delete the folder '" + name + "' and all its contents?";

    return "Delete preset '" + name + "'?";
}

void PresetViewer::PresetViewerDeleteModal::resized()
{
    const auto u = unit;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    box = { w * 0.5f - 25.0f * u, h * 0.25f, 50.0f * u, h * 0.25f };

    const auto y = juce::roundToInt (0.425f * h);
    const auto width = juce::roundToInt (10.0f * u);
    const auto height = juce::roundToInt (3.0f * u);
    // The x positions count from the left edge, not from the box. At a unit of 9 the buttons span
    // 342 to 432 and 468 to 558; their middle, 450, is the box's middle when the component is 900
    // wide, or 100 units.
    buttons[0]->setBounds (juce::roundToInt (38.0f * u), y, width, height);
    buttons[1]->setBounds (juce::roundToInt (38.0f * u + 14.0f * u), y, width, height);
}

void PresetViewer::PresetViewerDeleteModal::paint (juce::Graphics& g)
{
    const auto u = unit;

    g.fillAll (dimmedBackground);
    g.setColour (Palette::darkBackground);
    g.fillRoundedRectangle (box, u);

    g.setColour (Palette::lightText);
    g.setFont (2.5f * u);
    auto line = juce::Rectangle<float> (box.getX() + 3.0f * u, box.getY() + 3.0f * u,
                                        juce::jmax (0.0f, box.getWidth() - 6.0f * u), 3.0f * u);
    g.drawText (question(), line, juce::Justification::centred, true);

    // Moves the same rectangle down for the second line, half a unit clear of the first, which is
    // 3 units high.
    line.translate (0.0f, 3.5f * u);
    g.setColour (Palette::orange);
    g.drawText ("Are you absolutely sure?", line, juce::Justification::centred, true);

    for (auto* button : buttons)
        paintButtonFace (g, *button);
}

// Uses the font that paint has already set on the graphics context, so it has to run after the
// text lines.
void PresetViewer::PresetViewerDeleteModal::paintButtonFace (juce::Graphics& g, const juce::TextButton& button) const
{
    const auto r = button.getBounds().toFloat();
    const bool down = button.isDown();

    g.setColour (down ? Palette::orange : idleFace);
    g.fillRoundedRectangle (r, 0.5f * unit);
    g.setColour (down ? Palette::darkBackground : Palette::lightText);
    g.drawText (button.getComponentID(), r, juce::Justification::centred, true);
}

void PresetViewer::PresetViewerDeleteModal::buttonClicked (juce::Button* button)
{
    if (button->getComponentID() != doItId)
    {
        close();
        return;
    }

    auto* viewer = dynamic_cast<PresetViewer*> (getParentComponent());
    const auto name = "'" + nameWithoutExtension (targetPath) + "'";

    if (! deleteTarget())
    {
        if (viewer != nullptr)
            viewer->showStatus ("Could not delete " + name + ": it is read-only, in use or not all of it could go", true);

        // Returning without close leaves the question up, so the user can try again or cancel.
        return;
    }

    if (viewer != nullptr)
    {
        viewer->showStatus ("Deleted " + name, false);
        viewer->rebuild();
        viewer->resized();
    }

    close();
}

// A folder goes with everything in it; links inside it are removed, not followed. A path that
// no longer exists counts as deleted.
bool PresetViewer::PresetViewerDeleteModal::deleteTarget() const
{
    const juce::File target (targetPath);

    if (! target.isDirectory())
        return target.deleteFile();

    // Removed by name from its parent's descriptor: entries whose names are not UTF-8 go too.
    juce::String why;
    const auto parent = FolderHandle::open (target.getParentDirectory(), why);
    // A parent that cannot be opened counts as a failed deletion, and removeChild is not tried on
    // it.
    return parent.isOpen() && parent.removeChild (target.getFileName().toStdString());
}

void PresetViewer::PresetViewerDeleteModal::close()
{
    // Only detaches the box and does not delete it, so the click handler that called this can
    // still return through a living object.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}
