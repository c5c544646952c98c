#include "editor/MeterReadings.h"

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace
{
float clampLevel (double level)
{
    if (std::isnan (level) || level < 0.0)
        return 0.0f;
    return (float) std::min (level, 1.0);
}

struct MeterStroke
{
    MeterReadings::Index meter;
    float unitsRightOfStart;
    bool hangsDown;
};

void addStroke (juce::Path& path, const MeterStroke& stroke, const MeterReadings::Values& levels, float x0, float unit)
{
    const float x = x0 + stroke.unitsRightOfStart * unit;
    const float length = 8.0f * unit * levels[(size_t) stroke.meter];
    const float start = (stroke.hangsDown ? 10.0f : 18.0f) * unit;
    path.startNewSubPath (x, start);
    path.lineTo (x, stroke.hangsDown ? start + length : start - length);
    path.closeSubPath();
}

void strokeMeters (juce::Graphics& g, std::initializer_list<MeterStroke> strokes, juce::Colour colour,
                   const MeterReadings::Values& levels, float x0, float unit)
{
    juce::Path path;
    for (const auto& stroke : strokes)
        addStroke (path, stroke, levels, x0, unit);

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (unit, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
} // namespace

MeterReadings::Values MeterReadings::read (const ZarvelinOruAudioProcessor& processor)
{
    Values readings {};
    processor.getMeterValues (readings[highBand], readings[midBand], readings[lowBand], readings[inputLeft],
                              readings[inputRight], readings[outputLeft], readings[outputRight],
                              readings[gainReduction]);
    return readings;
}

MeterReadings::Values MeterReadings::toLevels (const Values& readings)
{
    Values levels {};
    for (size_t i = 0; i < gainReduction; ++i)
        levels[i] = clampLevel (readings[i]);
    levels[gainReduction] = clampLevel ((double) readings[gainReduction] * 0.05);
    return levels;
}

void MeterReadings::paint (juce::Graphics& g, const Values& levels, float centreX, float unit)
{
    const float x0 = centreX + 20.0f * unit;
    strokeMeters (g,
                  { { inputLeft, 0.0f, false },
                    { inputRight, 2.0f, false },
                    { gainReduction, 16.0f, true },
                    { outputLeft, 20.0f, false },
                    { outputRight, 22.0f, false } },
                  Palette::blue, levels, x0, unit);
    strokeMeters (g,
                  { { lowBand, 6.0f, false }, { midBand, 9.0f, false }, { highBand, 12.0f, false } },
                  Palette::orange, levels, x0, unit);
}
