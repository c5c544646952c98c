/*
 * Turns the processor's meter values into strokes placed right of the centre line. read() fetches
 * the raw values, toLevels() brings them to 0..1 and paint() draws them, so paint() relies on
 * levels that have already been clamped. The stroke geometry is in static functions of its own, so
 * the place of a stroke can be computed without drawing it.
 */
#include "editor/MeterReadings.h"

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/look/Palette.h"

#include <cmath>

namespace
{
float clampLevel (double level)
{
    // NaN needs its own test: it fails level < 0.0 and would pass through std::min unchanged.
    if (std::isnan (level) || level < 0.0)
        return 0.0f;
    return (float) std::min (level, 1.0);
}

void addStroke (juce::Path& path, MeterReadings::Index meter, const MeterReadings::Values& levels, float x0, float unit)
{
    const float x = x0 + MeterReadings::unitsRightOfStart (meter) * unit;
    path.startNewSubPath (x, MeterReadings::strokeStart (meter, unit));
    path.lineTo (x, MeterReadings::strokeEnd (meter, levels, unit));
    path.closeSubPath();
}

void strokeMeters (juce::Graphics& g, std::initializer_list<MeterReadings::Index> meters, juce::Colour colour,
                   const MeterReadings::Values& levels, float x0, float unit)
{
    juce::Path path;
    for (const auto meter : meters)
        addStroke (path, meter, levels, x0, unit);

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
    // Relies on gainReduction being the last index before count: the loop stops short of it,
    // because it alone is scaled before clamping.
    for (size_t i = 0; i < gainReduction; ++i)
        levels[i] = clampLevel (readings[i]);
    // The factor is 1/20: 5 dB gives 0.25, 20 dB or more gives 1 and a negative reading gives 0.
    levels[gainReduction] = clampLevel ((double) readings[gainReduction] * 0.05);
    return levels;
}

void MeterReadings::paint (juce::Graphics& g, const Values& levels, float centreX, float unit)
{
    const float x0 = centreX + 20.0f * unit;
    strokeMeters (g, { inputLeft, inputRight, gainReduction, outputLeft, outputRight }, Palette::blue,
                  levels, x0, unit);
    strokeMeters (g, { lowBand, midBand, highBand }, Palette::orange, levels, x0, unit);
}

float MeterReadings::unitsRightOfStart (Index meter)
{
    switch (meter)
    {
        case inputLeft:     return 0.0f;
        case inputRight:    return 2.0f;
        case lowBand:       return 6.0f;
        case midBand:       return 9.0f;
        case highBand:      return 12.0f;
        case gainReduction: return 16.0f;
        case outputLeft:    return 20.0f;
        case outputRight:   return 22.0f;
        case count:         break;
    }
    return 0.0f;
}

float MeterReadings::strokeStart (Index meter, float unit)
{
    return (meter == gainReduction ? 10.0f : 18.0f) * unit;
}

float MeterReadings::strokeEnd (Index meter, const Values& levels, float unit)
{
    // At unit 10 and level 0.5 the length is 40: an ordinary meter runs from y = 180 up to 140,
    // the gain reduction from y = 100 down to 140.
    const float length = 8.0f * unit * levels[(size_t) meter];
    const float start = strokeStart (meter, unit);
    return meter == gainReduction ? start + length : start - length;
}
