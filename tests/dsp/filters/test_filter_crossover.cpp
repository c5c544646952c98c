/*
 * Measures how a crossover divides a signal into a low and a high part, using sine gains for each
 * part and for their sum. One group of tests fixes the gains at and around the split frequency.
 * The others follow state: a new frequency keeps the histories, a new rate clears them, and reset
 * and resonance change nothing in the output. Those comparisons run two crossovers in step on the
 * same signal.
 */
#include "dsp/filters/vnsp_filter_crossover.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
enum class Part
{
    low,
    high,
    sum
};

float splitGain (vnsp_filter_crossover_lr_4& crossover, Part part, double hz, double rate = 44100.0)
{
    // Both parts come from one split call per sample, so the sum adds values that belong to the
    // same moment.
    return probe::sineGain (
        [&] (float x) {
            float high = 0.0f;
            const float low = crossover.split (x, &high);
            return part == Part::low ? low : part == Part::high ? high : low + high;
        },
        hz, rate);
}

// Starts from a new crossover for each measurement, so no history carries over between probes; its
// split is at 1 kHz without any setting.
float splitGain (Part part, double hz)
{
    vnsp_filter_crossover_lr_4 crossover;
    return splitGain (crossover, part, hz);
}

float decibels (float gain) { return 20.0f * std::log10 (gain); }

float testSignal (int n)
{
    return static_cast<float> (0.6 * std::sin (probe::twoPi * 700.0 * n / 44100.0)
                               + 0.3 * std::sin (probe::twoPi * 5100.0 * n / 44100.0));
}

// Runs both crossovers on the same signal and checks that their outputs agree.
void expectSameSplit (vnsp_filter_crossover_lr_4& a, vnsp_filter_crossover_lr_4& b, int first, int count,
                      float tolerance)
{
    // The signal is a function of the sample index, so a second call whose first index follows the
    // previous range continues it without a jump.
    for (int n = first; n < first + count; ++n)
    {
        float highA = 0.0f, highB = 0.0f;
        const float lowA = a.split (testSignal (n), &highA);
        const float lowB = b.split (testSignal (n), &highB);
        // A tolerance of 0 demands equal values. On failure only this helper returns, not the test
        // that called it.
        ASSERT_NEAR (lowA, lowB, tolerance) << "sample " << n;
        ASSERT_NEAR (highA, highB, tolerance) << "sample " << n;
    }
}
} // namespace

TEST (Crossover, AmplitudesOfBothPartsAtTheSplitAndAtATenthOfIt)
{
    EXPECT_NEAR (splitGain (Part::low, 1000.0), 0.4242f, 1e-4f);
    EXPECT_NEAR (splitGain (Part::high, 1000.0), 0.4242f, 1e-4f);
    // Twice the gain of either part, 2 x 0.4242, which means that both parts are in phase at the
    // split.
    EXPECT_NEAR (splitGain (Part::sum, 1000.0), 0.8485f, 1e-4f);
    EXPECT_NEAR (decibels (splitGain (Part::low, 1000.0)), -7.45f, 0.005f);
    EXPECT_NEAR (decibels (splitGain (Part::sum, 1000.0)), -1.43f, 0.005f);

    EXPECT_NEAR (splitGain (Part::low, 100.0), 0.9964f, 1e-4f);
    EXPECT_NEAR (splitGain (Part::high, 100.0), 0.0001f, 2e-5f);
}

TEST (Crossover, SumReturnsTowardUnityAwayFromTheSplit)
{
    const struct
    {
        double hz;
        float decibels;
        float tolerance;
    } cases[] = {
        { 500.0, -0.70f, 0.01f },
        { 2000.0, -0.70f, 0.01f },
        { 100.0, -0.03f, 0.005f },
        // Closer to half the rate the digital sections are no longer symmetric: -0.021 dB here.
        { 10000.0, -0.03f, 0.01f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (decibels (splitGain (Part::sum, c.hz)), c.decibels, c.tolerance) << c.hz << " Hz";
}

TEST (Crossover, NewFrequencyMovesTheSplitAndKeepsTheHistories)
{
    vnsp_filter_crossover_lr_4 crossover;
    crossover.setFrequency (500.0f);
    EXPECT_EQ (crossover.getFrequency(), 500.0f);
    EXPECT_NEAR (splitGain (crossover, Part::low, 500.0), 0.4242f, 1e-4f);
    EXPECT_NEAR (splitGain (crossover, Part::high, 500.0), 0.4242f, 1e-4f);

    vnsp_filter_crossover_lr_4 settled;
    float high = 0.0f;
    // One second of a constant brings the low part to 1 and the high part to 0. Cleared histories
    // would start the low part near 0 again after the retuning.
    for (int n = 0; n < 44100; ++n)
        settled.split (1.0f, &high);
    settled.setFrequency (700.0f);
    EXPECT_NEAR (settled.split (1.0f, &high), 1.0f, 1e-4f);
    EXPECT_NEAR (high, 0.0f, 1e-4f);
}

TEST (Crossover, NewRateReachesEverySectionAndClearsThem)
{
    vnsp_filter_crossover_lr_4 crossover;
    crossover.setSampleRate (48000.0f);
    EXPECT_EQ (crossover.getSampleRate(), 48000.0f);
    // No frequency is set after the rate change, so this also shows that the split stays at 1000
    // Hz under the new rate.
    EXPECT_NEAR (splitGain (crossover, Part::low, 1000.0, 48000.0), 0.4242f, 1e-4f);
    EXPECT_NEAR (splitGain (crossover, Part::high, 1000.0, 48000.0), 0.4242f, 1e-4f);

    vnsp_filter_crossover_lr_4 used;
    float high = 0.0f;
    for (int n = 0; n < 1000; ++n)
        used.split (testSignal (n), &high);
    // This is the rate a new crossover already runs at, so the coefficients stay the same and the
    // match depends on the histories being cleared.
    used.setSampleRate (44100.0f);
    vnsp_filter_crossover_lr_4 fresh;
    // Only the sign of the anti-denormal offsets can differ.
    expectSameSplit (used, fresh, 1000, 1000, 1e-9f);
}

TEST (Crossover, ResetAndResonanceLeaveTheOutputsUnchanged)
{
    vnsp_filter_crossover_lr_4 untouched;
    vnsp_filter_crossover_lr_4 touched;
    // Gives both crossovers the same non-zero history; if reset cleared it, the second comparison
    // would fail.
    expectSameSplit (untouched, touched, 0, 500, 0.0f);
    touched.reset();
    touched.setResonance (4.0f);
    touched.setResonanceNormalised (1.0f);
    // The normalised setter stores its value as given and replaces the 4 from the call before.
    EXPECT_EQ (touched.getResonance(), 1.0f);
    expectSameSplit (untouched, touched, 500, 2000, 0.0f);
}

TEST (Crossover, BypassGivesTheInputOnBothOutputs)
{
    vnsp_filter_crossover_lr_4 crossover;
    crossover.setBypass (true);
    for (float x : { 0.5f, -1.0f, 0.25f, 0.0f })
    {
        float high = 0.0f;
        // Bypass must return the exact input on both sides, so low + high is twice the input here.
        EXPECT_EQ (crossover.split (x, &high), x);
        EXPECT_EQ (high, x);
    }
    crossover.setBypass (false);
    EXPECT_NEAR (splitGain (crossover, Part::sum, 1000.0), 0.8485f, 1e-4f);
}

TEST (Crossover, ProcessPassesTheInputThrough)
{
    vnsp_filter_crossover_lr_4 crossover;
    // With a single output there is nowhere to put a second band, so process leaves the split to
    // the other call.
    for (float x : { 0.5f, -1.0f, 0.25f })
        EXPECT_EQ (crossover.process (x), x);
}
