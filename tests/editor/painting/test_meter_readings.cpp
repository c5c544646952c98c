// The editor's meters: which reading lands on which meter, the levels they are drawn at, and the
// strokes drawn for them.

#include "editor/MeterReadings.h"

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Values = MeterReadings::Values;

// One reading put on one meter and the level it must become.
struct LevelCase
{
    // Becomes the suffix of the test's name, so it must be unique within its list and hold only
    // letters and digits; the same goes for the other case types below.
    const char* name;
    MeterReadings::Index meter;
    float reading;
    float level;
};

class MeterLevel : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (MeterLevel, IsClampedOrScaledAndTouchesNoOtherMeter)
{
    const auto& c = GetParam();
    // Value-initialised, so every meter but the one under test reads 0 and must come out at level
    // 0.
    Values readings {};
    readings[(size_t) c.meter] = c.reading;

    const auto levels = MeterReadings::toLevels (readings);

    // The comparison is exact: a change in how the scaling rounds can fail a case even when the
    // level looks the same.
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ (levels[i], i == (size_t) c.meter ? c.level : 0.0f) << "meter " << i;
}

// Band, input and output readings are levels already and are only clamped to 0..1, while gain
// reduction is in dB with 20 dB as full scale: 12 / 20 = 0.6, and 25 / 20 = 1.25 is cut to 1. NaN
// must give 0; it needs its own case because comparisons with NaN are false, so a plain clamp can
// let it through.
INSTANTIATE_TEST_SUITE_P (
    Readings, MeterLevel,
    ::testing::Values (LevelCase { "BandAboveFullScale", MeterReadings::lowBand, 1.7f, 1.0f },
                       LevelCase { "BandInRange", MeterReadings::highBand, 0.25f, 0.25f },
                       LevelCase { "BandNegative", MeterReadings::midBand, -0.3f, 0.0f },
                       LevelCase { "InputExactlyFull", MeterReadings::inputRight, 1.0f, 1.0f },
                       LevelCase { "OutputAboveFullScale", MeterReadings::outputLeft, 3.0f, 1.0f },
                       LevelCase { "GainReduction12dB", MeterReadings::gainReduction, 12.0f, 0.6f },
                       LevelCase { "GainReduction20dBIsFull", MeterReadings::gainReduction, 20.0f, 1.0f },
                       LevelCase { "GainReduction25dBClamped", MeterReadings::gainReduction, 25.0f, 1.0f },
                       LevelCase { "GainReductionNegative", MeterReadings::gainReduction, -4.0f, 0.0f },
                       LevelCase { "NotANumber", MeterReadings::outputRight,
                                   std::numeric_limits<float>::quiet_NaN(), 0.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// The processor's followers after a steady stereo sine of the given frequency and amplitudes.
Values readingsAfterSine (double frequency, float leftAmplitude, float rightAmplitude)
{
    // A new processor for each call, so no follower or filter state carries over from an earlier
    // sine.
    ZarvelinOruAudioProcessor processor;
    const double sampleRate = 44100.0;
    const int blockSize = 512;
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Counts samples across blocks to keep the sine's phase continuous. Starting again at 0 in
    // each block would put a jump at the block edges, whose wide spectrum reaches the other bands.
    int n = 0;
    // 40 blocks of 512 samples are 20480 samples, about 0.46 s at 44.1 kHz, which gives the
    // followers time to settle.
    for (int block = 0; block < 40; ++block)
    {
        // The buffer is processed in place, so both channels are written anew before each block;
        // otherwise the last output would be the next input.
        for (int i = 0; i < blockSize; ++i, ++n)
        {
            const auto s = (float) std::sin (juce::MathConstants<double>::twoPi * frequency * n / sampleRate);
            buffer.setSample (0, i, leftAmplitude * s);
            buffer.setSample (1, i, rightAmplitude * s);
        }
        processor.processBlock (buffer, midi);
    }
    return MeterReadings::read (processor);
}

struct BandCase
{
    const char* name;
    double frequency;
    // The band meter that must stand above the other two.
    MeterReadings::Index loudest;
};

class MeterBand : public ::testing::TestWithParam<BandCase>
{
};

// The crossovers sit at 550 Hz and 5500 Hz: a sine well inside one band must light that band's
// meter, whatever order the processor hands the bands over in.
TEST_P (MeterBand, SineInOneBandLightsThatBandsMeter)
{
    const auto& c = GetParam();
    const auto readings = readingsAfterSine (c.frequency, 0.5f, 0.5f);

    for (auto band : { MeterReadings::lowBand, MeterReadings::midBand, MeterReadings::highBand })
    {
        if (band != c.loudest)
        {
            // A ratio rather than a fixed level, so the test does not depend on the overall gain:
            // the band must read more than four times, about 12 dB, above each of the others.
            EXPECT_GT (readings[(size_t) c.loudest], 4.0f * readings[(size_t) band]) << "band " << band;
        }
    }
    // The ratio alone could also hold between tiny residues, so the band must carry a real share
    // of the 0.5 amplitude too.
    EXPECT_GT (readings[(size_t) c.loudest], 0.3f);
}

// Each sine keeps well over an octave from the nearest crossover: 60 Hz is about three octaves
// below 550 Hz, 1700 Hz lies near the geometric middle of the mid band, and 15000 Hz is above 5500
// Hz but still under the 22050 Hz Nyquist limit.
INSTANTIATE_TEST_SUITE_P (Bands, MeterBand,
                          ::testing::Values (BandCase { "Low", 60.0, MeterReadings::lowBand },
                                             BandCase { "Mid", 1700.0, MeterReadings::midBand },
                                             BandCase { "High", 15000.0, MeterReadings::highBand }),
                          [] (const auto& info) { return std::string (info.param.name); });

// A channel with silence at its input shows silence at both its meters, whichever channel it is.
TEST (MeterReadingsTest, InputAndOutputMetersFollowTheirOwnChannel)
{
    struct Channel
    {
        MeterReadings::Index input, output;
    };
    const Channel leftMeters { MeterReadings::inputLeft, MeterReadings::outputLeft };
    const Channel rightMeters { MeterReadings::inputRight, MeterReadings::outputRight };

    // Both directions are run, so swapped channels or a meter fed from both sides show up.
    for (const auto& [left, right, loud, silent] :
         { std::make_tuple (0.3f, 0.0f, leftMeters, rightMeters), std::make_tuple (0.0f, 0.3f, rightMeters, leftMeters) })
    {
        const auto readings = readingsAfterSine (1000.0, left, right);
        // The input meter follows the peak: an RMS reading of this sine would be about 0.21. The
        // output has been through the processing, so it only has a lower bound.
        EXPECT_NEAR (readings[(size_t) loud.input], 0.3f, 0.01f);
        EXPECT_GT (readings[(size_t) loud.output], 0.1f);
        EXPECT_LT (readings[(size_t) silent.input], 1.0e-4f);
        EXPECT_LT (readings[(size_t) silent.output], 1.0e-4f);
    }
}

// Column profile of one stroke: the painted span and its coverage summed along the column.
struct Column
{
    // Stays -1, like lastRow, when nothing is painted in the column.
    int firstRow = -1;
    int lastRow = -1;
    float coverage = 0.0f;
};

Column columnAt (const juce::Image& image, int x)
{
    Column column;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto alpha = image.getPixelAt (x, y).getAlpha();
        if (alpha == 0)
            continue;
        if (column.firstRow < 0)
            column.firstRow = y;
        column.lastRow = y;
        // Antialiased edge pixels count by their alpha, so the sum gives the stroke's length in
        // fractions of a pixel, where the rows give whole pixels only.
        column.coverage += (float) alpha / 255.0f;
    }
    return column;
}

struct StrokeCase
{
    const char* name;
    MeterReadings::Index meter;
    float reading;
    int x;          // at 700 x 600: centre line 350, unit 7
    float start;    // where the stroke starts, in pixels
    float end;      // where it ends
    juce::Colour colour;
};

class MeterStroke : public ::testing::TestWithParam<StrokeCase>
{
};

// Strokes are u = 7 pixels thick with round caps, so each end reaches u / 2 beyond its point.
TEST_P (MeterStroke, RunsFromItsStartForItsLevelAlone)
{
    const auto& c = GetParam();
    Values readings {};
    readings[(size_t) c.meter] = c.reading;
    // Cleared to transparent, so any alpha found later comes from the strokes; 160 rows leave room
    // below the lowest cap, which ends at 129.5.
    juce::Image image (juce::Image::ARGB, 700, 160, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        MeterReadings::paint (g, MeterReadings::toLevels (readings), 350.0f, 7.0f);
    }

    // Gain reduction runs downwards and the others upwards, so the ends are sorted first. A full
    // band from 126 to 70 covers 66.5 to 129.5, a coverage of 63.
    const auto top = std::min (c.start, c.end) - 3.5f;
    const auto bottom = std::max (c.start, c.end) + 3.5f;
    const auto column = columnAt (image, c.x);
    EXPECT_NEAR ((float) column.firstRow, std::floor (top), 1.0f);
    EXPECT_NEAR ((float) column.lastRow + 1.0f, std::ceil (bottom), 1.0f);
    EXPECT_NEAR (column.coverage, bottom - top, 0.5f);
    EXPECT_EQ (image.getPixelAt (c.x, (int) ((c.start + c.end) * 0.5f)).getARGB(), c.colour.getARGB());

    // Every other meter stands at level 0: at most its cap's dot around its start point.
    for (int x : { 490, 504, 532, 553, 574, 602, 630, 644 })
    {
        if (x != c.x)
        {
            // A cap's dot is 7 pixels high; the half pixel on top allows for antialiasing.
            EXPECT_LE (columnAt (image, x).coverage, 7.5f) << "meter at x " << x;
        }
    }
}

// Full travel is 8 units, 56 pixels: level 0.75 rises from 126 to 126 - 42 = 84, and 12 dB hangs
// from 70 to 103.6.
INSTANTIATE_TEST_SUITE_P (
    Strokes, MeterStroke,
    ::testing::Values (StrokeCase { "LowBandAboveFullScale", MeterReadings::lowBand, 1.7f, 532, 126.0f, 70.0f, Palette::orange },
                       StrokeCase { "MidBandHalf", MeterReadings::midBand, 0.5f, 553, 126.0f, 98.0f, Palette::orange },
                       StrokeCase { "HighBandFull", MeterReadings::highBand, 1.0f, 574, 126.0f, 70.0f, Palette::orange },
                       StrokeCase { "InputLeft", MeterReadings::inputLeft, 0.75f, 490, 126.0f, 84.0f, Palette::blue },
                       StrokeCase { "InputRight", MeterReadings::inputRight, 1.0f, 504, 126.0f, 70.0f, Palette::blue },
                       StrokeCase { "OutputLeft", MeterReadings::outputLeft, 0.25f, 630, 126.0f, 112.0f, Palette::blue },
                       StrokeCase { "OutputRight", MeterReadings::outputRight, 2.0f, 644, 126.0f, 70.0f, Palette::blue },
                       StrokeCase { "GainReduction12dBHangsDown", MeterReadings::gainReduction, 12.0f, 602, 70.0f,
                                    70.0f + 0.6f * 56.0f, Palette::blue },
                       StrokeCase { "GainReduction25dBClamped", MeterReadings::gainReduction, 25.0f, 602, 70.0f, 126.0f,
                                    Palette::blue }),
    [] (const auto& info) { return std::string (info.param.name); });

// A negative level that got through would draw backwards past the start: -0.5 on a band would add
// 28 pixels below it. The picture must match that of zero readings exactly.
TEST (MeterReadingsTest, NegativeReadingDrawsNoLength)
{
    Values negative {};
    negative.fill (-0.5f);
    Values zero {};
    juce::Image drawnNegative (juce::Image::ARGB, 700, 160, true, juce::SoftwareImageType());
    juce::Image drawnZero (juce::Image::ARGB, 700, 160, true, juce::SoftwareImageType());
    {
        juce::Graphics g (drawnNegative);
        MeterReadings::paint (g, MeterReadings::toLevels (negative), 350.0f, 7.0f);
    }
    {
        juce::Graphics g (drawnZero);
        MeterReadings::paint (g, MeterReadings::toLevels (zero), 350.0f, 7.0f);
    }

    for (int x : { 490, 504, 532, 553, 574, 602, 630, 644 })
    {
        const auto column = columnAt (drawnNegative, x);
        EXPECT_LE (column.coverage, 7.5f) << "meter at x " << x;
        EXPECT_EQ (column.coverage, columnAt (drawnZero, x).coverage) << "meter at x " << x;
    }
}
} // namespace
