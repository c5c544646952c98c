/*
 * Tests a table oscillator: oscInit fills a 512-entry cycle with a sine, oscSetParameter changes
 * frequency, phase, waveform or polarity, and oscProcess advances the phase by the increment and
 * then reads the table with linear interpolation. The state needs a context before a frequency is
 * set, as the increment is worked out from the context's rate. Waveform and polarity changes
 * rewrite the table in place, so several tests compare it with a saved copy, or fill it with a
 * marker first to see which entries a construction writes.
 */
#include "dsp/engines/wavetable_oscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Lies outside the range of the waveforms tested, so an entry that still holds it was not written.
constexpr float sentinel = 7.0f;

struct Oscillator
{
    Oscillator() { oscInit (state, context); }

    std::vector<float> table() const { return std::vector<float> (state.table, state.table + oscTableSize); }
    void fillTable (float value) { std::fill (state.table, state.table + oscTableSize, value); }
    void select (float waveform) { oscSetParameter (state, oscWaveformControl, waveform); }
    void setPolarity (float value) { oscSetParameter (state, oscPolarityControl, value); }

    // A rate change made here after construction reaches the state only when its frequency is next
    // set.
    vnsp_context context;
    OscillatorState state;
};

std::vector<float> negated (std::vector<float> values)
{
    for (float& v : values)
        v = -v;
    return values;
}
} // namespace

TEST (WavetableOscillator, QuarterSineTableHoldsSixDecimalSine)
{
    // Rounding to six decimals costs up to 5e-7; the rest of the tolerance is for float precision.
    for (int i = 0; i < 128; ++i)
        EXPECT_NEAR (oscQuarterSineTable[i], std::sin (i * 3.141592653589793 / 256.0), 5.5e-7) << i;
    EXPECT_EQ (oscQuarterSineTable[1], 0.012272f);
    EXPECT_EQ (oscQuarterSineTable[127], 0.999925f);
}

TEST (WavetableOscillator, InitBuildsTheSineAndClearsTheRunningValues)
{
    Oscillator osc;
    EXPECT_EQ (osc.state.polarity, 1.0f);
    EXPECT_EQ (osc.state.waveform, 0);
    EXPECT_EQ (osc.state.frequency, 0.0f);
    EXPECT_EQ (osc.state.phase, 0.0f);
    EXPECT_EQ (osc.state.increment, 0.0f);
    EXPECT_EQ (osc.state.output, 0.0f);

    const float* t = osc.state.table;
    EXPECT_EQ (t[0], 0.0f);
    EXPECT_EQ (t[1], 0.012272f);
    EXPECT_EQ (t[127], 0.999925f);
    EXPECT_EQ (t[128], 0.999925f);
    EXPECT_EQ (t[255], 0.0f);
    EXPECT_EQ (t[256], 0.0f);
    EXPECT_EQ (t[384], -0.999925f);
    EXPECT_EQ (t[511], 0.0f);
    // The second quarter mirrors the first, so the peak stands twice, at 127 and 128, and the zero
    // at 255 and 256. The second half is the first negated.
    for (int j = 0; j < 128; ++j)
        EXPECT_EQ (t[128 + j], t[127 - j]) << j;
    for (int j = 0; j < 256; ++j)
        EXPECT_EQ (t[256 + j], -t[j]) << j;

    // A second init on a used state starts it over.
    oscSetParameter (osc.state, oscFrequencyControl, 500.0f);
    osc.setPolarity (1.0f);
    oscProcess (osc.state);
    const std::vector<float> sine = Oscillator().table();
    ASSERT_NE (osc.state.output, 0.0f);
    oscInit (osc.state, osc.context);
    EXPECT_EQ (osc.state.frequency, 0.0f);
    EXPECT_EQ (osc.state.phase, 0.0f);
    EXPECT_EQ (osc.state.increment, 0.0f);
    EXPECT_EQ (osc.state.output, 0.0f);
    EXPECT_EQ (osc.state.polarity, 1.0f);
    EXPECT_EQ (osc.table(), sine);
}

TEST (WavetableOscillator, FrequencyFixesTheIncrementFromTheContextRateAtThatMoment)
{
    Oscillator osc;
    oscSetParameter (osc.state, oscFrequencyControl, 1000.0f);
    EXPECT_EQ (osc.state.frequency, 1000.0f);
    EXPECT_FLOAT_EQ (osc.state.increment, 11.609977f);

    osc.context.setGlobalSampleRate (48000.0f);
    oscProcess (osc.state);
    EXPECT_FLOAT_EQ (osc.state.increment, 11.609977f);

    oscSetParameter (osc.state, oscFrequencyControl, 1000.0f);
    EXPECT_FLOAT_EQ (osc.state.increment, 10.666667f);
}

TEST (WavetableOscillator, PhaseIsGivenInDegrees)
{
    Oscillator osc;
    // A cycle is 512 entries, so 90 degrees is 90 / 360 x 512 = 128.
    oscSetParameter (osc.state, oscPhaseControl, 90.0f);
    EXPECT_EQ (osc.state.phase, 128.0f);
    oscSetParameter (osc.state, oscPhaseControl, 270.0f);
    EXPECT_EQ (osc.state.phase, 384.0f);
}

TEST (WavetableOscillator, UnknownIdsChangeNothing)
{
    Oscillator osc;
    oscSetParameter (osc.state, oscFrequencyControl, 440.0f);
    const std::vector<float> before = osc.table();
    for (int id : { 0, 401, 416, 421, -400 })
        oscSetParameter (osc.state, id, 3.0f);
    EXPECT_EQ (osc.table(), before);
    EXPECT_EQ (osc.state.frequency, 440.0f);
    EXPECT_EQ (osc.state.phase, 0.0f);
    EXPECT_EQ (osc.state.waveform, 0);
    EXPECT_EQ (osc.state.polarity, 1.0f);
}

TEST (WavetableOscillator, PolarityInvertsAfterEveryRebuild)
{
    Oscillator osc;
    const std::vector<float> sine = osc.table();

    osc.setPolarity (1.0f);
    EXPECT_EQ (osc.state.polarity, -1.0f);
    EXPECT_EQ (osc.table(), negated (sine));

    osc.setPolarity (0.0f);
    EXPECT_EQ (osc.state.polarity, 1.0f);
    EXPECT_EQ (osc.table(), sine);

    // NaN inverts the table, as 1 does.
    osc.setPolarity (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (osc.table(), negated (sine));

    // A new construction is inverted too.
    osc.select (2.0f);
    EXPECT_EQ (osc.state.table[127], -0.9921875f);
    EXPECT_EQ (osc.state.table[384], 0.9921875f);
}

TEST (WavetableOscillator, WaveformNumberIsTruncatedTowardZero)
{
    Oscillator osc;
    const std::vector<float> sine = osc.table();
    osc.select (2.7f);
    EXPECT_EQ (osc.state.waveform, 2);
    EXPECT_EQ (osc.state.table[127], 0.9921875f);
    osc.select (-0.5f);
    EXPECT_EQ (osc.state.waveform, 0);
    EXPECT_EQ (osc.table(), sine);
}

// Such a number leaves the samples in place, and the polarity factor is still applied to them.
// 1e20 and -1e20 do not fit an int, where a plain conversion would be undefined behaviour; here
// they must leave the table alone.
TEST (WavetableOscillator, NumbersWithoutAConstructionKeepTheTableButStillInvertIt)
{
    Oscillator osc;
    const std::vector<float> sine = osc.table();
    for (float number : { 3.0f, 7.0f, 8.0f, 14.0f, 19.0f, -1.0f, 27.0f, 1e20f, -1e20f })
    {
        osc.select (number);
        EXPECT_EQ (osc.table(), sine) << number;
    }
    osc.select (27.0f);
    EXPECT_EQ (osc.state.waveform, 27);

    osc.setPolarity (1.0f); // nothing to rebuild for 27: the sine is inverted in place
    osc.select (3.0f);      // and inverted once more
    EXPECT_EQ (osc.state.waveform, 3);
    EXPECT_EQ (osc.table(), sine);
}

namespace
{
struct TableRun
{
    // Both ends are inclusive, hence the + 1 where a run is filled.
    int first;
    int last;
    float value;
};

struct Construction
{
    int waveform;
    std::vector<TableRun> runs; // entries outside every run are not written
};
} // namespace

// Comparing the whole table with a marked one catches missing and extra writes alike. Waveform 1
// skips entry 256 at its change of sign and 20 skips 170 and 341, while 5 and 21 leave no gap.
TEST (WavetableOscillator, FlatConstructionsWriteTheirRunsAndNothingElse)
{
    const std::vector<Construction> cases = {
        { 1, { { 0, 255, 1.0f }, { 257, 511, -1.0f } } },
        { 5, { { 0, 51, 1.0f }, { 52, 511, -1.0f } } },
        { 6, { { 0, 127, 1.0f }, { 129, 511, -1.0f } } },
        { 9, { { 0, 169, 1.0f }, { 171, 511, -1.0f } } },
        { 11, { { 0, 255, 1.0f }, { 257, 511, 0.0f } } },
        { 20, { { 0, 169, -1.0f }, { 171, 340, 0.0f }, { 342, 511, 1.0f } } },
        { 21, { { 0, 127, -1.0f }, { 128, 255, -0.3333333f }, { 256, 383, 0.33333337f }, { 384, 511, 1.0f } } },
    };
    for (const Construction& c : cases)
    {
        Oscillator osc;
        osc.fillTable (sentinel);
        osc.select (static_cast<float> (c.waveform));
        std::vector<float> expected (oscTableSize, sentinel);
        for (const TableRun& run : c.runs)
            std::fill (expected.begin() + run.first, expected.begin() + run.last + 1, run.value);
        EXPECT_EQ (osc.table(), expected) << "waveform " << c.waveform;
    }
}

// The height is 2 / (steps - 1) and is added again for each new tread, so rounding gathers: six
// additions of 0.33333334 to -1 end at 1.0000001. Widths are whole entries, so steps x width may
// fall short of 512: 9 x 56 = 504 leaves the last eight entries as they were.
TEST (WavetableOscillator, StaircasesAccumulateTheirStepHeight)
{
    struct Staircase
    {
        int waveform;
        int steps;
        int width;
        float height;
        float top;
    };
    const Staircase cases[] = {
        { 21, 4, 128, 0.6666667f, 1.0f },
        { 22, 5, 102, 0.5f, 1.0f },
        { 23, 7, 73, 0.33333334f, 1.0000001f },
        { 24, 9, 56, 0.25f, 1.0f },
        { 25, 13, 39, 0.16666667f, 1.0000001f },
        { 26, 17, 30, 0.125f, 1.0f },
    };
    for (const Staircase& c : cases)
    {
        Oscillator osc;
        osc.fillTable (sentinel);
        osc.select (static_cast<float> (c.waveform));
        const float* t = osc.state.table;
        const int written = c.steps * c.width;
        for (int i = 0; i < written; ++i)
            EXPECT_EQ (t[i], t[i - i % c.width]) << "waveform " << c.waveform << " entry " << i;
        EXPECT_EQ (t[0], -1.0f);
        for (int step = 1; step < c.steps; ++step)
            EXPECT_NEAR (t[step * c.width] - t[(step - 1) * c.width], c.height, 1e-6f) << c.waveform;
        EXPECT_EQ (t[written - 1], c.top) << "waveform " << c.waveform;
        for (int i = written; i < oscTableSize; ++i)
            EXPECT_EQ (t[i], sentinel) << "waveform " << c.waveform << " entry " << i;
    }
}

TEST (WavetableOscillator, ShapedConstructions)
{
    struct Entry
    {
        int index;
        float value;
    };
    struct Shape
    {
        int waveform;
        std::vector<Entry> entries;
    };
    // Waveform 2 is a triangle rising by 1 / 128 per entry, 4 the ramp -1 + i / 256, 10 the sine
    // halved and raised by 0.5, 12 the triangle treated the same way, and 13 the ramp i / 512.
    const std::vector<Shape> cases = {
        { 2, { { 0, 0.0f }, { 1, 0.0078125f }, { 127, 0.9921875f }, { 128, 0.9921875f }, { 255, 0.0f },
               { 383, -0.9921875f } } },
        { 4, { { 0, -1.0f }, { 1, -0.99609375f }, { 256, 0.0f }, { 511, 0.99609375f } } },
        { 10, { { 0, 0.5f }, { 127, 0.9999625f }, { 128, 0.9999625f }, { 256, 0.5f }, { 384, 1.0f - 0.9999625f } } },
        { 12, { { 0, 0.5f }, { 1, 0.50390625f }, { 127, 0.99609375f }, { 128, 0.99609375f },
                { 383, 0.00390625f } } },
        { 13, { { 0, 0.0f }, { 1, 0.001953125f }, { 511, 0.998046875f } } },
    };
    for (const Shape& c : cases)
    {
        Oscillator osc;
        osc.fillTable (sentinel);
        osc.select (static_cast<float> (c.waveform));
        EXPECT_EQ (std::count (osc.state.table, osc.state.table + oscTableSize, sentinel), 0) << c.waveform;
        for (const Entry& e : c.entries)
            EXPECT_FLOAT_EQ (osc.state.table[e.index], e.value) << c.waveform << " entry " << e.index;
    }
}

// Skips oscInit, so the context is set by hand. Waveform 1 does not write entry 256, which
// therefore still shows the zero from the state's construction.
TEST (WavetableOscillator, FreshStateTableStartsAtZero)
{
    vnsp_context context;
    OscillatorState state;
    state.context = &context;
    oscSetParameter (state, oscWaveformControl, 1.0f);
    EXPECT_EQ (state.table[256], 0.0f);
    EXPECT_EQ (state.table[255], 1.0f);
}

TEST (WavetableOscillator, StepInterpolatesAndWrapsOnce)
{
    Oscillator osc;
    osc.select (13.0f); // unipolar ramp: T[i] = i / 512

    // The phase moves before the table is read: 511.5 + 1 wraps to 0.5, halfway between the values
    // 0 and 1 / 512.
    osc.state.phase = 511.5f;
    osc.state.increment = 1.0f;
    EXPECT_EQ (oscProcess (osc.state), 0.0009765625f); // between T[0] and T[1]
    EXPECT_EQ (osc.state.phase, 0.5f);
    EXPECT_EQ (osc.state.output, 0.0009765625f);

    // Past the last entry the interpolation takes entry 0 as its neighbour, which gives half of
    // 511 / 512.
    osc.state.phase = 511.5f;
    osc.state.increment = 0.0f;
    EXPECT_EQ (oscProcess (osc.state), 0.4990234375f); // between T[511] and T[0]

    osc.state.phase = 100.25f;
    osc.state.increment = 10.5f;
    EXPECT_FLOAT_EQ (oscProcess (osc.state), 110.75f / 512.0f);
}

// The ramp returns phase / 512, so the output confirms the phase. The first step already wraps,
// from 0 to 500.39, but the count starts at the second phase: 50 steps cover 580.5 entries, so one
// more wrap follows.
TEST (WavetableOscillator, NegativeIncrementRunsBackwardsAndWrapsBelowZero)
{
    Oscillator osc;
    osc.select (13.0f);
    oscSetParameter (osc.state, oscFrequencyControl, -1000.0f);
    std::vector<float> phases;
    for (int n = 0; n < 50; ++n)
    {
        oscProcess (osc.state);
        phases.push_back (osc.state.phase);
    }
    EXPECT_FLOAT_EQ (phases[0], 512.0f - 11.609977f);
    EXPECT_NEAR (osc.state.output, osc.state.phase / 512.0f, 1e-6f);
    int wraps = 0;
    for (size_t n = 1; n < phases.size(); ++n)
    {
        if (phases[n] > phases[n - 1])
            ++wraps;
        else
            EXPECT_NEAR (phases[n - 1] - phases[n], 11.609977f, 1e-4f);
    }
    EXPECT_EQ (wraps, 1); // 50 steps of 11.6 cover just over one cycle
}

// 0.999925 is the largest entry of the sine, and interpolation cannot exceed its neighbours. A NaN
// phase or output would fail as well, since comparisons with NaN are false. Several steps are
// taken because the bad increment stays in place.
TEST (WavetableOscillator, BadPhaseOrIncrementNeverLeavesTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float phase;
        float increment;
    };
    const Case cases[] = {
        { 0.0f, nan }, { nan, 1.0f }, { 0.0f, inf }, { 0.0f, -inf }, { 3.0f, 1e9f }, { 3.0f, -1e9f },
        { 1e12f, 0.0f }, { -1e12f, 0.0f }, { 600.0f, 1000.0f }, { -700.0f, 0.0f },
        { 1e-5f, -2e-5f }, // the upward wrap rounds to exactly 512
    };
    for (const Case& c : cases)
    {
        Oscillator osc;
        osc.state.phase = c.phase;
        osc.state.increment = c.increment;
        for (int n = 0; n < 4; ++n)
        {
            const float out = oscProcess (osc.state);
            EXPECT_GE (osc.state.phase, 0.0f) << c.phase << " " << c.increment;
            EXPECT_LT (osc.state.phase, 512.0f) << c.phase << " " << c.increment;
            EXPECT_LE (std::fabs (out), 0.999925f) << c.phase << " " << c.increment;
        }
    }
}

TEST (WavetableOscillator, OutOfRangePhaseIsReducedIntoTheCycle)
{
    Oscillator osc;
    osc.select (13.0f);
    // 810 degrees is 1152 entries, or 2 x 512 + 128. The frequency is still 0, so the step only
    // reduces the phase, and the ramp gives 128 / 512 = 0.25.
    oscSetParameter (osc.state, oscPhaseControl, 720.0f + 90.0f); // two cycles past 90 degrees
    oscProcess (osc.state);
    EXPECT_EQ (osc.state.phase, 128.0f);
    EXPECT_EQ (osc.state.output, 0.25f);

    // Floats just below 512 lie about 3e-5 apart, so -1e-5 + 512 rounds to 512, one past the valid
    // range, and must come out as 0.
    osc.state.phase = 1e-5f;
    osc.state.increment = -2e-5f;
    oscProcess (osc.state);
    EXPECT_EQ (osc.state.phase, 0.0f);

    // After a NaN the oscillator runs on normally once it gets a real increment.
    osc.state.increment = std::numeric_limits<float>::quiet_NaN();
    // The NaN puts the phase at 0, from which the next increment counts.
    oscProcess (osc.state);
    EXPECT_EQ (osc.state.phase, 0.0f);
    osc.state.increment = 2.0f;
    oscProcess (osc.state);
    EXPECT_EQ (osc.state.phase, 2.0f);
}
