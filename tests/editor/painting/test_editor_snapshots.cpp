// PNGs of the editor for a person to look at: three sizes, with the window as it opens after the
// fade-in and with the about splash open, meters showing a signal, three engines with knob captions.

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using editor_test::EditorFixture;

// Mixes a low and a high tone, with the right channel at 0.6 of the left, so that the meters have
// different readings to show.
void feedSine (ZarvelinOruAudioProcessor& processor)
{
    processor.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // n counts on across blocks to keep the tones continuous. Both channels are fully overwritten
    // in each block, so the buffer needs no clearing.
    for (int block = 0, n = 0; block < 20; ++block)
    {
        for (int i = 0; i < 512; ++i, ++n)
        {
            const double t = n / 44100.0;
            const auto s = (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 120.0 * t)
                                    + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 2500.0 * t));
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, 0.6f * s);
        }
        processor.processBlock (buffer, midi);
    }
}

// Writes the image and reads it back.
juce::Image writeAndReload (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream appends to an existing file. Without deleting it, an old image would stay
    // in front of the new one and be read back.
    file.deleteFile();
    {
        // The inner scope closes the stream, and so flushes it, before the file is loaded.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        // The invalid image returned on failure is what the caller's isValid() check reports.
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
            return {};
    }
    return juce::ImageFileFormat::loadFrom (file);
}

class EditorSnapshot : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P (EditorSnapshot, WritesTheWindowAndTheAboutSplash)
{
    const auto [width, height] = GetParam();
    const juce::File folder (ZARVELIN_SNAPSHOT_FOLDER);
    ASSERT_TRUE (folder.createDirectory());
    EditorFixture fixture (width, height);
    auto& editor = *fixture.editor;
    // FUZZ, WARP and TUBE CLIP, so that the knobs show their captions.
    fixture.processor.setParameter (27, 1.0f / 13.0f);
    fixture.processor.setParameter (28, 5.0f / 13.0f);
    fixture.processor.setParameter (29, 12.0f / 13.0f);
    feedSine (fixture.processor);
    // Completes the fade-in, so that the captions are at full strength in both images.
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();

    const auto size = juce::String (width) + "x" + juce::String (height);
    // Painted before the click, as the splash would otherwise be in both images.
    const auto window = fixture.paint();
    editor.buttonClicked (&editor.aboutButton);
    const auto about = fixture.paint();

    for (const auto& [name, image] : { std::make_pair ("editor-" + size + ".png", window),
                                       std::make_pair ("editor-" + size + "-about.png", about) })
    {
        const auto reloaded = writeAndReload (image, folder.getChildFile (name));
        ASSERT_TRUE (reloaded.isValid()) << name;
        EXPECT_EQ (reloaded.getBounds(), juce::Rectangle<int> (width, height)) << name;
    }
    // The splash must cover the middle of the window. Equal pixels there would mean that it did
    // not open.
    EXPECT_NE (window.getPixelAt (width / 2, height / 2), about.getPixelAt (width / 2, height / 2));
}

INSTANTIATE_TEST_SUITE_P (Sizes, EditorSnapshot,
                          ::testing::Values (std::make_pair (350, 300), std::make_pair (700, 600),
                                             std::make_pair (2100, 1800)),
                          [] (const auto& info) {
                              // Gives test names such as 700x600, built only from characters that
                              // are allowed there.
                              return std::to_string (info.param.first) + "x" + std::to_string (info.param.second);
                          });
} // namespace
