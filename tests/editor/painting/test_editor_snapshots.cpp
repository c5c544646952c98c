// PNGs of the editor for a person to look at: three sizes, with the window as it opens after the
// fade-in and with the about splash open, meters showing a signal, three engines with knob captions.

#include "colour_probes.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace
{
using editor_test::EditorFixture;

// Gives the meters about 0.23 seconds of signal. The two tones together stay within 0.8 on the
// left and 0.48 on the right, so the channels differ. Both channels are rewritten in full for each
// block, so the processor's output never returns as input.
void feedSine (ZarvelinOruAudioProcessor& processor)
{
    processor.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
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
    // A FileOutputStream on an existing file appends to it, so a PNG left by an earlier run has to
    // go first.
    file.deleteFile();
    {
        // The inner scope closes the stream, which flushes it, before the file is read back. On
        // failure an invalid image is returned, which the caller's isValid() check reports.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
            return {};
    }
    return juce::ImageFileFormat::loadFrom (file);
}

struct Probe
{
    const char* what;
    juce::Point<int> at;
    juce::uint32 argb;
};

// Counts pixels within 8 of the light text colour, which takes in slightly blended glyph pixels.
// The right and bottom edges of the area are exclusive.
int lightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += colour_probe::colourNear (image.getPixelAt (x, y), juce::Colour (0xffe7e7e7), 8) ? 1 : 0;
    return count;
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
    // Signal first, then the ticks, then the paint: the pictures are meant to show meters with
    // readings and captions fully faded in.
    feedSine (fixture.processor);
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();

    const auto size = juce::String (width) + "x" + juce::String (height);
    // Has to be painted before the click, which opens the splash for the second picture.
    const auto window = fixture.paint();
    editor.buttonClicked (&editor.aboutButton);
    const auto about = fixture.paint();

    const float u = editor.unit;
    const float c = (float) editor.centreX;
    const auto at = [] (float x, float y) { return juce::Point<int> ((int) x, (int) y); };
    // Positions are in units, so they follow the window. The input meter is probed at (490, 119)
    // for 700 x 600 and at (245, 59) for 350 x 300, where 59.5 is cut.
    const std::vector<Probe> windowProbes = {
        { "title bar", at (c + 20.0f * u, u), 0xff242424 },
        { "LOW box header", at (c - 38.0f * u, 33.0f * u), 0xff242424 },
        { "input meter", at (c + 20.0f * u, 17.0f * u), 0xff49798f },
        { "LOW band meter", at (c + 26.0f * u, 17.0f * u), 0xffc75a16 },
    };
    // Two pixels in from opposite corners at each size, so the splash has to cover the whole
    // window.
    const std::vector<Probe> aboutProbes = {
        { "splash background", at (2.0f, 2.0f), 0xff29292a },
        { "splash background", at ((float) width - 3.0f, (float) height - 3.0f), 0xff29292a },
    };

    for (const auto& [name, image, probes] : { std::make_tuple ("editor-" + size + ".png", window, windowProbes),
                                               std::make_tuple ("editor-" + size + "-about.png", about, aboutProbes) })
    {
        // The probes read the reloaded picture, not the painted one, so they also check what was
        // saved.
        const auto reloaded = writeAndReload (image, folder.getChildFile (name));
        ASSERT_TRUE (reloaded.isValid()) << name;
        ASSERT_EQ (reloaded.getBounds(), juce::Rectangle<int> (width, height)) << name;

        for (const auto& probe : probes)
            EXPECT_TRUE (colour_probe::colourNear (reloaded.getPixelAt (probe.at.x, probe.at.y), juce::Colour (probe.argb), 2))
                << name << ": " << probe.what << " at " << probe.at.toString();
    }

    // The splash's text, light on its background, in the middle of the window.
    EXPECT_GT (lightPixels (about, juce::Rectangle<int> (width, height).reduced (width / 4, height / 3)), 20);
}

INSTANTIATE_TEST_SUITE_P (Sizes, EditorSnapshot,
                          ::testing::Values (std::make_pair (350, 300), std::make_pair (700, 600),
                                             std::make_pair (2100, 1800)),
                          [] (const auto& info) {
                              // Gives names such as 700x600. Test names may hold only letters,
                              // digits and underscores, hence the x between the numbers.
                              return std::to_string (info.param.first) + "x" + std::to_string (info.param.second);
                          });
} // namespace
