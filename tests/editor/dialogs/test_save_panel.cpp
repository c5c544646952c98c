// The save panel opened from the browser's menu over a real preset folder.

#include "dialog_test_support.h"
#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetNameWords.h"
#include "editor/look/Palette.h"
#include "editor/look/ScopedDefaultLookAndFeel.h"

#include <cmath>

namespace
{
using dialog_test::pixel;

// WCAG 2 contrast of two opaque colours, from their relative luminances.
double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 channel)
        {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

// The pixel of the area that differs most from `reference`: a glyph's inside, for text on it.
juce::Colour mostContrastingPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour reference)
{
    juce::Colour best = reference;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); contrastRatio (c, reference) > contrastRatio (best, reference))
                best = c;

    return best;
}

// The runs of glyphs reading `text` in one paint of the component and its children.
std::vector<painting_test::DrawnText> drawnRuns (juce::Component& component, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    painting_test::RecordingContext context (image);
    painting_test::paintRecording (component, context);
    return context.find (text);
}

template <typename Child>
Child* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Child*> (child))
            return found;
        if (auto* found = findDescendant<Child> (*child))
            return found;
    }
    return nullptr;
}

class SavePanel : public dialog_test::PresetBrowserFixture
{
protected:
    // Takes the place of a row click by writing the selection, then presses the menu button with
    // the ID "5". The panel reads the selection when it opens, so the path has to be set first.
    CiOSSavePanel& openSavePanel (const juce::String& selection)
    {
        viewer->selectedPath = selection;
        click (*viewer, "5");

        if (viewer->savePanel == nullptr)
            throw std::runtime_error ("no save panel");

        return *viewer->savePanel;
    }

    // Finds the field by its type, as the panel's first child that is a text editor, and throws if
    // there is none.
    static juce::TextEditor& nameField (CiOSSavePanel& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                return *field;

        throw std::runtime_error ("no name field");
    }

    // Passing true makes the field send its change message, as typing would; setting the text
    // silently would not tell the panel's listeners.
    void type (CiOSSavePanel& panel, const juce::String& name) { nameField (panel).setText (name, true); }

    // A few frames of the open browser, as its editor's timer would draw them.
    void paintSomeFrames()
    {
        for (int frame = 0; frame < 5; ++frame)
            paintBrowser();
    }

    juce::String path (const char* relative) const { return presetFolder.getChildFile (relative).getFullPathName(); }

    // MIX at a value no preset here holds, to see which file a save wrote.
    void markSettings() { processor.setParameter (20, 0.25f); }

    // A missing or unreadable file parses to null and counts as not marked. The exact comparison
    // works because 0.25 has an exact binary form and survives being written as text.
    static bool holdsMarkedSettings (const juce::File& file)
    {
        const auto element = juce::XmlDocument::parse (file);
        return element != nullptr && element->getDoubleAttribute ("20") == 0.25;
    }
};

TEST_F (SavePanel, LaysOutInTheBrowsersUnit)
{
    auto& panel = openSavePanel (presetFolder.getFullPathName());

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (100, 100, 500, 200));
    EXPECT_EQ (button (panel, "CANCEL").getBounds(), juce::Rectangle<int> (14, 172, 63, 14));
    EXPECT_EQ (button (panel, "COMMIT").getBounds(), juce::Rectangle<int> (91, 172, 63, 14));
    EXPECT_EQ (button (panel, "RAND").getBounds(), juce::Rectangle<int> (395, 172, 91, 14));
    EXPECT_EQ (button (panel, "RAND").getAlpha(), 0.0f);

    // The field's left edge follows the label's text (see LabelAndFieldNeverOverlap).
    auto& field = nameField (panel);
    EXPECT_GE (field.getX(), 77);
    EXPECT_EQ (field.getBounds().withX (77), juce::Rectangle<int> (77, 37, 140, 21));
    EXPECT_FLOAT_EQ (field.getFont().getHeight(), 14.0f);
    EXPECT_EQ (field.getText(), "Default");
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 7));
    EXPECT_FALSE (field.isMultiLine());
}

TEST_F (SavePanel, TargetsTheSelectedFolderOrThePresetFolderWhenNothingIsSelected)
{
    // The order matters: the empty selection comes after "Bass", so a target left over from the
    // previous opening would show up.
    const struct
    {
        juce::String selection, target;
    } cases[] = {
        { path ("Bass"), path ("Bass") },
        { "", presetFolder.getFullPathName() },
        { presetFolder.getFullPathName(), presetFolder.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        auto& panel = openSavePanel (c.selection);
        // Painting must leave the target, the name and the highlighted text as they were;
        // otherwise a name being typed would be disturbed on every frame.
        paintSomeFrames();
        EXPECT_EQ (panel.getTargetFolder(), c.target) << c.selection;
        EXPECT_EQ (panel.getPresetName(), "Default") << c.selection;
        EXPECT_EQ (nameField (panel).getHighlightedRegion(), juce::Range<int> (0, 7)) << c.selection;
    }
}

TEST_F (SavePanel, ASelectedPresetBecomesItsFolderAndNameAndSaveOverwritesIt)
{
    auto& panel = openSavePanel (lead.getFullPathName());
    paintSomeFrames();

    EXPECT_EQ (panel.getTargetFolder(), path ("User"));
    EXPECT_EQ (panel.getPresetName(), "Lead");

    // Changed after the panel opened, so finding the value in the existing file proves that COMMIT
    // wrote over it.
    markSettings();
    click (panel, "COMMIT");

    EXPECT_TRUE (holdsMarkedSettings (lead));
    EXPECT_EQ (processor.currentPresetName, "Lead");
    EXPECT_FALSE (isOpenIn (panel, *viewer));
}

// A missing selection resolves once; painting never moves the target or rewrites the name.
TEST_F (SavePanel, AMissingTargetResolvesOnceAndStaysInsideThePresetFolder)
{
    // Each path is split into parent and name without asking whether the parent exists:
    // "Gone/Deeper.vnpreset" targets "Gone", and saving then creates that folder. "Missing" has no
    // extension and is no folder, so it becomes a preset name in the preset folder.
    const struct
    {
        juce::String selection, target, name, saved;
    } cases[] = {
        { path ("Gone/Deeper.vnpreset"), path ("Gone"), "Deeper", "Gone/Deeper.vnpreset" },
        { path ("User/Gone.vnpreset"), path ("User"), "Gone", "User/Gone.vnpreset" },
        { path ("Missing"), path (""), "Missing", "Missing.vnpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selection);
        auto& panel = openSavePanel (c.selection);
        paintSomeFrames();

        EXPECT_EQ (panel.getTargetFolder(), c.target);
        EXPECT_EQ (panel.getPresetName(), c.name);

        click (panel, "COMMIT");
        EXPECT_TRUE (presetFolder.getChildFile (c.saved).existsAsFile());
        EXPECT_FALSE (isOpenIn (panel, *viewer));
    }

    // With the whole preset folder gone the target stays on it, never on the folder above.
    ASSERT_TRUE (presetFolder.deleteRecursively());
    // The preset folder is the exception to that split. Treated like "Missing", it would become a
    // name in the folder above it, and the save would land outside.
    auto& panel = openSavePanel (presetFolder.getFullPathName());
    paintSomeFrames();
    EXPECT_EQ (panel.getTargetFolder(), presetFolder.getFullPathName());
    EXPECT_EQ (panel.getPresetName(), "Default");

    click (panel, "COMMIT");
    EXPECT_TRUE (presetFolder.getChildFile ("Default.vnpreset").existsAsFile());
    // Saving recreates the folder and rescans it, so the new file is the one preset counted.
    EXPECT_EQ (viewer->presetCount, 1);
}

// Every file and folder below the test's configuration folder, as paths relative to it.
juce::StringArray entriesBelow (const juce::File& folder)
{
    juce::StringArray entries;
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        entries.add (entry.getRelativePathFrom (folder));
    entries.sort (false);
    return entries;
}

// Typed names and what a save makes of them, mostly from the folder Bass (one level down). A name saves
// only where the browser will list it, inside the preset folder; any other is a failed save that
// leaves the panel open, shows why, writes and creates nothing.
TEST_F (SavePanel, NamesSaveWhereTheBrowserListsThemOrFailSayingWhy)
{
    const auto n240 = juce::String::repeatedString ("n", 240);
    const auto n246 = juce::String::repeatedString ("n", 246); // 255 bytes with the extension
    const auto bytes256 = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 124); // with the extension
    const auto unicode = juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x82\xac/\xf0\x9f\x8e\xb8 Lead"));
    const auto refused = juce::String();
    const struct
    {
        const char* what;
        juce::String typed;
        juce::String file; // relative to the preset folder; empty for a failed save
        juce::String presetName;
        const char* from = "Bass";
    } cases[] = {
        { "three levels from the preset folder", "A/B/C", "A/B/C.vnpreset", "C", "" },
        { "four levels from the preset folder", "A/B/C/D", refused, {}, "" },
        { "one folder", "Foo/Bar", "Bass/Foo/Bar.vnpreset", "Bar" },
        { "two folders deep", "Foo/Bar/Baz", refused, {} },
        { "folder and preset, the third level", "A/B", "Bass/A/B.vnpreset", "B" },
        { "spaces", "My Sound", "Bass/My Sound.vnpreset", "My Sound" },
        { "unicode", unicode, "Bass/" + unicode + ".vnpreset", unicode.fromLastOccurrenceOf ("/", false, false) },
        { "240 characters", n240, "Bass/" + n240 + ".vnpreset", n240 },
        { "255 bytes with the extension", n246, "Bass/" + n246 + ".vnpreset", n246 },
        { "empty", "", refused, {} },
        { "empty folder", "Foo//Bar", refused, {} },
        { "empty preset name", "Foo/", refused, {} },
        { "dot", "./Bar", refused, {} },
        { "climbing", "../../x", refused, {} },
        { "climbing at the end", "Foo/..", refused, {} },
        { "hidden", ".hidden", refused, {} },
        { "leading slash", "/tmp/x", refused, {} },
        { "line break", "Two\nLines", refused, {} },
        { "tab", "Tab\tbed", refused, {} },
        { "delete character", "Del" + juce::String::charToString (0x7f), refused, {} },
        { "name of 256 bytes", bytes256, refused, {} },
        { "folder of 256 bytes", juce::String::repeatedString ("f", 256) + "/x", refused, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = entriesBelow (temporary.folder);
        auto& panel = openSavePanel (path (c.from));
        type (panel, c.typed);
        markSettings();
        processor.currentPresetName = "Before";
        click (panel, "COMMIT");

        if (c.file.isNotEmpty())
        {
            const auto saved = presetFolder.getChildFile (c.file);
            EXPECT_TRUE (holdsMarkedSettings (saved));
            EXPECT_EQ (processor.currentPresetName, c.presetName);
            EXPECT_FALSE (isOpenIn (panel, *viewer));
            EXPECT_TRUE (listed().contains (saved.getFullPathName()));

            const auto created = presetFolder.getChildFile (c.from).getChildFile (c.typed.upToFirstOccurrenceOf ("/", false, false));
            ASSERT_TRUE (c.typed.containsChar ('/') ? created.deleteRecursively() : saved.deleteFile());
            viewer->rebuild();
        }
        else
        {
            EXPECT_TRUE (isOpenIn (panel, *viewer));
            EXPECT_EQ (panel.getTargetFolder(), path (c.from));
            EXPECT_EQ (panel.getPresetName(), c.typed);
            EXPECT_EQ (processor.currentPresetName, "Before");
            EXPECT_TRUE (panel.getFailureMessage().isNotEmpty());
            EXPECT_EQ (entriesBelow (temporary.folder), before) << "nothing written or created";
        }
    }
}

TEST_F (SavePanel, TheReturnKeySavesLikeSave)
{
    auto& panel = openSavePanel (path ("Bass"));
    type (panel, "Keyed");
    auto& field = nameField (panel);

    // The key goes straight to the field, so the test does not depend on keyboard focus.
    ASSERT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The field tells its listeners about Return through a message.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (presetFolder.getChildFile ("Bass/Keyed.vnpreset").existsAsFile());
    EXPECT_FALSE (isOpenIn (panel, *viewer));
}

// A name that passes every check but cannot be written (a folder part that is a file, which the
// superuser meets too) is a failed save: the panel stays open with the target split back and says so.
TEST_F (SavePanel, AFailedSaveStaysOpenWithTheTargetSplitBack)
{
    auto& panel = openSavePanel (path ("User"));
    const auto before = listed();
    dialog_test::writePreset (presetFolder.getChildFile ("User/Later.vnpreset"), "Later");
    type (panel, "Lead.vnpreset/Bar");

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        click (panel, "COMMIT");
        paintSomeFrames();

        EXPECT_TRUE (isOpenIn (panel, *viewer));
        EXPECT_EQ (panel.getTargetFolder(), path ("User/Lead.vnpreset"));
        EXPECT_EQ (panel.getPresetName(), "Bar");
        EXPECT_EQ (processor.currentPresetName, "Bar");
        EXPECT_EQ (panel.getFailureMessage(), "The preset could not be written.");
        EXPECT_EQ (listed(), before);
    }

    EXPECT_TRUE (lead.existsAsFile());
}

TEST_F (SavePanel, CancelWritesNothingAndClosesWhileRandomNameFillsTheField)
{
    auto& panel = openSavePanel (path ("Bass"));
    // Counts files and folders at all depths, so an empty folder left behind would be noticed too.
    const auto entriesBefore = presetFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size();

    click (panel, "RAND");
    const auto name = panel.getPresetName();
    // The random name is split at its first space: the part before it must be a listed adjective,
    // the rest a listed noun, in either case ignoring capitals.
    EXPECT_TRUE (presetNameAdjectives.contains (name.upToFirstOccurrenceOf (" ", false, false), true)) << name;
    EXPECT_TRUE (presetNameNouns.contains (name.fromFirstOccurrenceOf (" ", false, false), true)) << name;

    click (panel, "CANCEL");

    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), entriesBefore);
    EXPECT_FALSE (isOpenIn (panel, *viewer));
    // Closing keeps the object in the viewer, so the panel reference used above stays valid.
    EXPECT_EQ (viewer->savePanel.get(), &panel);
}

// The label's glyphs, in the panel's font (2.5 units) and the plug-in's typeface, end before the
// field begins, in the browser of every editor size; the field stays inside the panel.
TEST_F (SavePanel, LabelAndFieldNeverOverlap)
{
    ScopedDefaultLookAndFeel lookAndFeel;

    for (const int width : { 350, 392, 700, 1000, 1400, 2100 })
    {
        SCOPED_TRACE (width);
        const auto unit = (float) width / 100.0f;
        viewer->unit = unit;
        viewer->setBounds (0, 0, width, width * 6 / 7);
        auto& panel = openSavePanel (path ("Bass"));
        const auto field = nameField (panel).getBounds().toFloat();

        juce::GlyphArrangement label;
        label.addLineOfText (juce::Font (2.5f * unit), "Preset name:", unit, 0.0f);
        EXPECT_LT (label.getBoundingBox (0, -1, true).getRight(), field.getX());
        EXPECT_LE (field.getRight(), (float) panel.getWidth() - unit);
    }
}

// The preselected name on its selection, and the caret, stand out from the field by at least
// 4.5 : 1: the selection as painted without keyboard focus (at half strength) and with it.
TEST_F (SavePanel, SelectionAndCaretAreReadable)
{
    ScopedDefaultLookAndFeel lookAndFeel;
    viewer->unit = 20.0f;
    viewer->setBounds (0, 0, 2000, 1714);
    auto& panel = openSavePanel (path ("Bass"));
    auto& field = nameField (panel);
    ASSERT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 7));

    const auto image = painting_test::paintComponent (panel);
    dialog_test::writeSnapshot (image, "browser-save-panel-selection.png");
    const auto origin = field.getPosition();
    const auto fieldBackground = image.getPixelAt (field.getRight() - 3, field.getBounds().getCentreY());
    const auto selection = field.getTextBounds (field.getHighlightedRegion()).getBounds() + origin;
    ASSERT_FALSE (selection.isEmpty());

    // "Default" has no descenders: the selection's bottom row is the highlight alone.
    const auto highlight = image.getPixelAt (selection.getCentreX(), selection.getBottom() - 2);
    const auto selectedText = mostContrastingPixel (image, selection, highlight);
    EXPECT_NE (highlight, fieldBackground) << "the selection shows";
    EXPECT_GE (contrastRatio (selectedText, highlight), 4.5) << "unfocused";

    const auto focusedHighlight = fieldBackground.overlaidWith (field.findColour (juce::TextEditor::highlightColourId));
    EXPECT_GE (contrastRatio (field.findColour (juce::TextEditor::highlightedTextColourId), focusedHighlight), 4.5) << "focused";

    field.setCaretVisible (true);
    auto* caret = findDescendant<juce::CaretComponent> (field);
    ASSERT_NE (caret, nullptr);
    EXPECT_GE (contrastRatio (caret->findColour (juce::CaretComponent::caretColourId, true), fieldBackground), 4.5);
}

// Why a save failed stands on one line of the panel's light text, between the hints and the buttons.
TEST_F (SavePanel, TheReasonForAFailedSaveIsDrawnInThePanel)
{
    ScopedDefaultLookAndFeel lookAndFeel;
    auto& panel = openSavePanel (path ("Bass"));
    type (panel, "../x");
    click (panel, "COMMIT");
    const auto reason = panel.getFailureMessage();
    ASSERT_TRUE (reason.isNotEmpty());

    dialog_test::writeSnapshot (paintBrowser(), "browser-save-panel-refused.png");

    const auto drawn = drawnRuns (panel, reason);
    ASSERT_EQ (drawn.size(), 1u) << reason;
    EXPECT_EQ (drawn[0].colour, Palette::lightText);
    EXPECT_GT (drawn[0].inked.getY(), 19.0f * 7.0f);                          // below the last hint
    EXPECT_LT (drawn[0].inked.getBottom(), (float) button (panel, "COMMIT").getY() - 3.5f); // above the faces
    EXPECT_LT (drawn[0].inked.getRight(), (float) panel.getWidth());
}

TEST (SavePanelPainting, DrawsAFrameOnlyFromUnitTenAndItsButtonFaces)
{
    const ScopedDefaultLookAndFeel lookAndFeel;
    ZarvelinOruAudioProcessor processor;
    CiOSSavePanel panel (&processor);

    const struct
    {
        float unit;
        int frame;
    } cases[] = { { 7.0f, 0 }, { 9.9f, 0 }, { 10.0f, 1 }, { 19.9f, 1 }, { 20.0f, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.unit);
        panel.unit = c.unit;
        panel.setBounds (0, 0, 500, 200);
        panel.resized();
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), false);

        for (int x = 0; x < 3; ++x)
        {
            const auto expected = x < c.frame ? Palette::lightText.getARGB() : Palette::darkBackground.getARGB();
            EXPECT_EQ (pixel (image, x, 3), expected) << "left " << x;
            EXPECT_EQ (pixel (image, 250, x), expected) << "top " << x;
            EXPECT_EQ (pixel (image, 499 - x, 3), expected) << "right " << x;
            EXPECT_EQ (pixel (image, 250, 199 - x), expected) << "bottom " << x;
        }
    }

    panel.unit = 7.0f;
    panel.resized();
    dynamic_cast<juce::Button*> (panel.findChildWithID ("COMMIT"))->setState (juce::Button::buttonDown);
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), false);
    const auto randomFace =
        Palette::darkBackground.overlaidWith (Palette::accentRed.withAlpha ((juce::uint8) 0x3d)).getARGB();

    const struct
    {
        int x, y;
        juce::uint32 argb;
    } probes[] = {
        { 12, 179, Palette::panel.getARGB() },   // CANCEL face, enlarged 3.5 px beyond (14, 172, 63, 14)
        { 9, 179, Palette::darkBackground.getARGB() },
        { 93, 174, Palette::accentRed.getARGB() },   // COMMIT, held down
        { 393, 179, randomFace },  // RAND, its own translucent red
        { 250, 120, Palette::darkBackground.getARGB() },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (colour_probe::colourNearWithExactAlpha (juce::Colour (pixel (image, p.x, p.y)), juce::Colour (p.argb), 1)) << p.x << ", " << p.y;
}
} // namespace
