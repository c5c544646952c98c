// Frames painted the way a window shows them: every tick repaints only the areas the editor reports
// as changed, as the window's repaint manager does, onto the frame before. After each change of state that picture must equal a full
// paint, pixel for pixel, and a tick with nothing changed repaints nothing.

#include "editor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using editor_test::EditorFixture;

void playBlocks (ZarvelinOruAudioProcessor& processor, int blocks, float amplitude)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto s = amplitude * (float) std::sin (0.05 * (block * 512 + i));
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, 0.4f * s);
        }
        processor.processBlock (buffer, midi);
    }
}

// The pixels in which two pictures differ: how many, and the rectangle around them.
struct Difference
{
    int pixels = 0;
    juce::Rectangle<int> around;
};

Difference differenceBetween (const juce::Image& a, const juce::Image& b)
{
    Difference difference;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                difference.around = difference.pixels++ == 0 ? pixel : difference.around.getUnion (pixel);
            }
    return difference;
}

// As the window's repaint manager does it: the areas painted into an image of their bounds, whose
// origin is the areas' top left corner, then copied onto the screen.
void paintAreasAsAWindowDoes (juce::Component& editor, const juce::RectangleList<int>& areas, juce::Image& screen)
{
    if (areas.isEmpty())
        return;
    const auto total = areas.getBounds();
    juce::Image region (juce::Image::ARGB, total.getWidth(), total.getHeight(), true, juce::SoftwareImageType());
    auto inRegion = areas;
    inRegion.offsetAll (-total.getX(), -total.getY());
    {
        juce::LowLevelGraphicsSoftwareRenderer context (region, -total.getPosition(), inRegion);
        juce::Graphics g (context);
        editor.paintEntireComponent (g, false);
    }
    juce::Graphics screenGraphics (screen);
    for (const auto& area : areas)
        screenGraphics.drawImage (region, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  area.getX() - total.getX(), area.getY() - total.getY(), area.getWidth(),
                                  area.getHeight());
}

struct Step
{
    const char* what;
    std::function<void (ZarvelinOruAudioProcessor&)> change;
    bool somethingShows; // false: the tick must repaint nothing
};

const Step steps[] = {
    { "first fade-in tick", [] (auto&) {}, true },
    { "second fade-in tick, with a signal", [] (auto& p) { playBlocks (p, 4, 0.9f); }, true },
    { "MID 2 knob", [] (auto& p) { p.setParameter (5, 0.8f); }, true },
    { "LOW GAIN", [] (auto& p) { p.setParameter (3, 0.25f); }, true },
    { "LOW engine WARP", [] (auto& p) { p.setParameter (27, 5.0f / 13.0f); }, true },
    { "SERIES mode", [] (auto& p) { p.setParameter (26, 1.0f); }, true },
    { "LO CROSSOVER", [] (auto& p) { p.setParameter (22, 0.7f); }, true },
    { "MID switched off", [] (auto& p) { p.setParameter (24, 0.0f); }, true },
    { "FILTER TYPE", [] (auto& p) { p.setParameter (30, 9.0f / 12.0f); }, true },
    { "feedback AMOUNT and MIX", [] (auto& p) { p.setParameter (17, 0.9f); p.setParameter (20, 0.1f); }, true },
    { "preset renamed", [] (auto& p) { p.currentPresetName = "Renamed By A Save"; }, true },
    { "loud signal", [] (auto& p) { playBlocks (p, 8, 1.5f); }, true },
    { "quieter signal", [] (auto& p) { playBlocks (p, 8, 0.2f); }, true },
    { "many values at once", [] (auto& p) { for (int i : { 0, 1, 12, 13, 14, 15, 16, 21, 28, 29 }) p.setParameter (i, 0.37f); }, true },
};

class PartialRepaint : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P (PartialRepaint, EveryFrameEqualsAFullPaint)
{
    const auto [width, height] = GetParam();
    EditorFixture fixture (width, height);
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor;
    processor.prepareToPlay (44100.0, 512);

    auto screen = fixture.paint();
    editor.takeChangedAreas();

    const auto tick = [&] (const char* what)
    {
        editor.advanceFrame();
        const auto areas = editor.takeChangedAreas();
        paintAreasAsAWindowDoes (editor, areas, screen);
        const auto difference = differenceBetween (screen, fixture.paint());
        EXPECT_EQ (difference.pixels, 0) << what << ", in " << difference.around.toString();
        return areas;
    };

    for (const auto& step : steps)
    {
        step.change (processor);
        const auto areas = tick (step.what);
        EXPECT_EQ (! areas.isEmpty(), step.somethingShows) << step.what;
    }

    // The fade-in ends, the signal stops and the meters fall back to rest.
    for (int i = 0; i < 20; ++i)
    {
        playBlocks (processor, 4, 0.0f);
        tick ("fade-in and silence");
    }
    playBlocks (processor, 400, 0.0f);
    tick ("meters at rest");
    EXPECT_TRUE (tick ("nothing changed").isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Sizes, PartialRepaint,
                          ::testing::Values (std::make_pair (350, 300), std::make_pair (700, 600),
                                             std::make_pair (392, 300), std::make_pair (700, 500)),
                          [] (const auto& info) {
                              return std::to_string (info.param.first) + "x" + std::to_string (info.param.second);
                          });
} // namespace
