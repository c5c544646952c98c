#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class ZarvelinOruAudioProcessor;

// The editor's eight meters: readings in the editor's order, the levels they are drawn at and the
// strokes that draw them.
class MeterReadings
{
public:
    enum Index { lowBand, midBand, highBand, inputLeft, inputRight, outputLeft, outputRight, gainReduction, count };
    using Values = std::array<float, count>;

    // The processor hands the bands over HIGH first; this puts each reading at its own index.
    static Values read (const ZarvelinOruAudioProcessor& processor);

    // Each reading as a level 0..1. The gain reduction is in dB and reaches full length at 20 dB.
    // A reading that is not a number gives 0.
    static Values toLevels (const Values& readings);

    // The strokes for levels 0..1, a full meter spanning 8 units up from 18 units (gain reduction down
    // from 10 units), on either side of x = centreX + 20 units.
    static void paint (juce::Graphics& g, const Values& levels, float centreX, float unit);

    // Where the meter's stroke stands, in units right of centreX + 20 units.
    static float unitsRightOfStart (Index meter);

    // Where the meter's stroke starts and ends (y, before the caps): the gain reduction hangs down.
    static float strokeStart (Index meter, float unit);
    static float strokeEnd (Index meter, const Values& levels, float unit);
};
