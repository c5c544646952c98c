// The save panel opened from the browser's menu over a real preset folder.

#include "dialog_test_support.h"
#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetNameWords.h"
#include "editor/look/Palette.h"

namespace
{
using dialog_test::pixel;

class SavePanel : public dialog_test::PresetBrowserFixture
{
protected:
    CiOSSavePanel& openSavePanel (const juce::String& selection)
    {
        viewer->selectedPath = selection;
        click (*viewer, "5");

        if (viewer->savePanel == nullptr)
            throw std::runtime_error ("no save panel");

        return *viewer->savePanel;
    }

    static juce::TextEditor& nameField (CiOSSavePanel& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                return *field;

        throw std::runtime_error ("no name field");
    }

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

    auto& field = nameField (panel);
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (77, 37, 140, 21));
    EXPECT_FLOAT_EQ (field.getFont().getHeight(), 14.0f);
    EXPECT_EQ (field.getText(), "Default");
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 7));
    EXPECT_FALSE (field.isMultiLine());
}

TEST_F (SavePanel, TargetsTheSelectedFolderOrThePresetFolderWhenNothingIsSelected)
{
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

    markSettings();
    click (panel, "COMMIT");

    EXPECT_TRUE (holdsMarkedSettings (lead));
    EXPECT_EQ (processor.currentPresetName, "Lead");
    EXPECT_FALSE (isOpenIn (panel, *viewer));
}

// A missing selection resolves once; painting never moves the target or rewrites the name.
TEST_F (SavePanel, AMissingTargetResolvesOnceAndStaysInsideThePresetFolder)
{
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
    auto& panel = openSavePanel (presetFolder.getFullPathName());
    paintSomeFrames();
    EXPECT_EQ (panel.getTargetFolder(), presetFolder.getFullPathName());
    EXPECT_EQ (panel.getPresetName(), "Default");

    click (panel, "COMMIT");
    EXPECT_TRUE (presetFolder.getChildFile ("Default.vnpreset").existsAsFile());
    EXPECT_EQ (viewer->presetCount, 1);
}

TEST_F (SavePanel, SlashesInTheNameCreateFoldersAndTheEmptyNameSavesTheBareExtension)
{
    const struct
    {
        const char* typed;
        const char* file;
        const char* presetName;
        bool listed;
    } cases[] = {
        { "Foo/Bar", "Bass/Foo/Bar.vnpreset", "Bar", true },
        { "A/B/C", "Bass/A/B/C.vnpreset", "C", false }, // below the third level
        { "My Sound", "Bass/My Sound.vnpreset", "My Sound", true },
        { "", "Bass/.vnpreset", ".vnpreset", false },   // hidden
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        auto& panel = openSavePanel (path ("Bass"));
        type (panel, c.typed);
        markSettings();
        click (panel, "COMMIT");

        const auto saved = presetFolder.getChildFile (c.file);
        EXPECT_TRUE (holdsMarkedSettings (saved));
        EXPECT_EQ (processor.currentPresetName, c.presetName);
        EXPECT_FALSE (isOpenIn (panel, *viewer));

        EXPECT_EQ (listed().contains (saved.getFullPathName()), c.listed);
        EXPECT_EQ (viewer->columns[0]->getBounds(), juce::Rectangle<int> (7, 14, 186, 572));
    }
}

TEST_F (SavePanel, TheReturnKeySavesLikeSave)
{
    auto& panel = openSavePanel (path ("Bass"));
    type (panel, "Keyed");
    auto& field = nameField (panel);

    ASSERT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The field tells its listeners about Return through a message.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_TRUE (presetFolder.getChildFile ("Bass/Keyed.vnpreset").existsAsFile());
    EXPECT_FALSE (isOpenIn (panel, *viewer));
}

// Failures that the superuser meets too: a folder part that is a file, a name longer than the
// file system allows.
TEST_F (SavePanel, AFailedSaveStaysOpenWithTheTargetSplitBack)
{
    const auto longName = juce::String::repeatedString ("x", 300);
    const struct
    {
        juce::String typed, target, name;
    } cases[] = {
        { "Lead.vnpreset/Bar", path ("User/Lead.vnpreset"), "Bar" },
        { longName, path ("User"), longName },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.substring (0, 20));
        auto& panel = openSavePanel (path ("User"));
        const auto before = listed();
        dialog_test::writePreset (presetFolder.getChildFile ("User/Later.vnpreset"), "Later");
        type (panel, c.typed);

        for (int attempt = 0; attempt < 2; ++attempt)
        {
            click (panel, "COMMIT");
            paintSomeFrames();

            EXPECT_TRUE (isOpenIn (panel, *viewer));
            EXPECT_EQ (panel.getTargetFolder(), c.target);
            EXPECT_EQ (panel.getPresetName(), c.name);
            EXPECT_EQ (processor.currentPresetName, c.name);
            EXPECT_EQ (listed(), before);
        }

        EXPECT_TRUE (lead.existsAsFile());
        presetFolder.getChildFile ("User/Later.vnpreset").deleteFile();
    }
}

TEST_F (SavePanel, CancelWritesNothingAndClosesWhileRandomNameFillsTheField)
{
    auto& panel = openSavePanel (path ("Bass"));
    const auto entriesBefore = presetFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size();

    click (panel, "RAND");
    const auto name = panel.getPresetName();
    EXPECT_TRUE (presetNameAdjectives.contains (name.upToFirstOccurrenceOf (" ", false, false), true)) << name;
    EXPECT_TRUE (presetNameNouns.contains (name.fromFirstOccurrenceOf (" ", false, false), true)) << name;

    click (panel, "CANCEL");

    EXPECT_EQ (presetFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), entriesBefore);
    EXPECT_FALSE (isOpenIn (panel, *viewer));
    EXPECT_EQ (viewer->savePanel.get(), &panel);
}

TEST (SavePanelPainting, DrawsAFrameOnlyFromUnitTenAndItsButtonFaces)
{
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
