// Copy and paste through the desktop's real clipboard (needs a display).

#include "browser_test_support.h"

namespace
{
// The values are used as indices into the viewer's menuButtons.
enum { copyItem, pasteItem };

class SystemClipboardBrowser : public ::testing::Test
{
protected:
    SystemClipboardBrowser()
    {
        // The folder is set before the viewer is built, because the viewer receives a pointer to
        // this very member.
        processor.presetFolder = temporary.folder;
        viewer = std::make_unique<PresetViewer> (processor, &editor, &processor.presetFolder);
        editor.setBounds (0, 0, 700, 600);
        editor.addAndMakeVisible (*viewer);
        viewer->setBounds (editor.getLocalBounds());
    }

    void clickMenu (int item)
    {
        // The viewer is shown first, so finding it hidden afterwards proves that the menu command
        // hid it.
        viewer->setVisible (true);
        viewer->buttonClicked (viewer->menuButtons[item]);
    }

    // Members are destroyed in reverse order: the viewer goes first, while the editor and the
    // processor it was given are still alive.
    ZarvelinOruAudioProcessor processor;
    preset_test::TemporaryFolder temporary;
    juce::Component editor;
    std::unique_ptr<PresetViewer> viewer;
};

TEST_F (SystemClipboardBrowser, CopiedPresetPastesBackThroughTheClipboard)
{
    processor.setParameter (20, 0.3f);
    processor.setParameter (27, 5.0f / 13.0f);
    processor.currentPresetName = "On The Clipboard";
    clickMenu (copyItem);

    // The expected text is made after the copy from a processor whose state has not been changed
    // in between, so both describe the same preset.
    juce::String expected;
    processor.presetToText (expected);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), expected);
    EXPECT_FALSE (viewer->isVisible());

    // Both parameters and the name are moved away from the copied values, so the checks after the
    // paste can pass only if the paste restored them.
    processor.setParameter (20, 0.9f);
    processor.setParameter (27, 0.0f);
    processor.currentPresetName = "Changed";
    clickMenu (pasteItem);

    EXPECT_FLOAT_EQ (processor.getParameter (20), 0.3f);
    EXPECT_FLOAT_EQ (processor.getParameter (27), 5.0f / 13.0f);
    EXPECT_EQ (processor.currentPresetName, "On The Clipboard");
    EXPECT_FALSE (viewer->isVisible());
}

TEST_F (SystemClipboardBrowser, PastedTextThatIsNoPresetChangesNothingAndHides)
{
    processor.setParameter (20, 0.6f);
    processor.currentPresetName = "Kept";
    juce::SystemClipboard::copyTextToClipboard ("some words, not a preset");
    clickMenu (pasteItem);

    EXPECT_FLOAT_EQ (processor.getParameter (20), 0.6f);
    EXPECT_EQ (processor.currentPresetName, "Kept");
    EXPECT_FALSE (viewer->isVisible());
}
} // namespace
