#include "dsp/tables/ladder_gain_table.h"
#include "dsp/modules/vnsp_filter_tuned_ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (LadderGainTable, FallsSmoothlyThroughItsKnotsAndEndsInZero)
{
    struct Knot
    {
        int index;
        float value;
    };
    for (const Knot k : { Knot { 0, 0.999969f }, Knot { 50, 0.641235f }, Knot { 100, 0.445892f },
                          Knot { 150, 0.327911f }, Knot { 198, 0.25375f } })
        EXPECT_EQ (ladderGainTable[k.index], k.value) << "index " << k.index;
    EXPECT_EQ (ladderGainTable[199], 0.0f);

    for (int i = 1; i <= 198; ++i)
        EXPECT_LT (ladderGainTable[i], ladderGainTable[i - 1]) << "index " << i;
    // Smooth: the slope changes by little from one entry to the next, also across the knots
    // (a straight line between the knots would change it by about 0.002 at entry 50).
    for (int i = 1; i < 198; ++i)
        EXPECT_LT (std::fabs (ladderGainTable[i + 1] - 2.0f * ladderGainTable[i] + ladderGainTable[i - 1]), 2e-4f)
            << "index " << i;
}

TEST (LadderGainTable, IsReadAt99Plus99TimesTheTuning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float tuning, gain;
    };
    for (const Case c : { Case { -1.0f, 0.999969f }, Case { -49.0f / 99.0f, 0.641235f }, Case { 1.0f / 99.0f, 0.445892f },
                          Case { 51.0f / 99.0f, 0.327911f }, Case { 1.0f, 0.25375f },
                          Case { 0.5f / 99.0f, 0.5f * (ladderGainTable[99] + ladderGainTable[100]) },
                          // Beyond the tuning range and NaN: the nearest end, never outside the table.
                          Case { -1.5f, 0.999969f }, Case { 3.0f, 0.25375f }, Case { nan, 0.999969f } })
        EXPECT_NEAR (ladderGainForTuning (c.tuning), c.gain, 2e-6f) << "tuning " << c.tuning;
}

TEST (TunedLadder, TuningFollowsTheCutoffPolynomial)
{
    vnsp_filter_tuned_ladder ladder;
    struct Case
    {
        float hz, tuning;
    };
    // x = 2 F / fs: p(0.5) = -0.69346 / 8 - 0.59515 / 4 + 3.2937 / 2 - 1.0072; p(1) = 0.99789.
    for (const Case c : { Case { 11025.0f, 0.40418f }, Case { 22050.0f, 0.99789f }, Case { 0.0f, -1.0072f } })
    {
        ladder.setFrequency (c.hz);
        EXPECT_NEAR (ladder.getTuning(), c.tuning, 1e-6f) << c.hz << " Hz";
    }
}

TEST (TunedLadder, FeedbackGainFallsWithTheCutoffAndFollowsBothSetters)
{
    vnsp_filter_tuned_ladder ladder;
    ladder.setResonance (0.8f);
    // Below about 48 Hz the tuning lies under -1: the gain stays at the top of the curve.
    ladder.setFrequency (10.0f);
    EXPECT_FLOAT_EQ (ladder.getFeedbackGain(), 0.8f * 0.999969f);
    ladder.setFrequency (22050.0f);
    EXPECT_GT (ladder.getFeedbackGain(), 0.8f * 0.25375f);
    EXPECT_LT (ladder.getFeedbackGain(), 0.8f * ladderGainTable[197]);

    float previous = 1.0f;
    for (float hz = 50.0f; hz < 22000.0f; hz *= 1.25f)
    {
        ladder.setFrequency (hz);
        EXPECT_LT (ladder.getFeedbackGain(), previous) << hz << " Hz";
        previous = ladder.getFeedbackGain();
    }

    // A new rate retunes at once: 11025 Hz at 88200 is 5512.5 Hz at 44100.
    vnsp_filter_tuned_ladder twin;
    twin.setResonance (0.8f);
    twin.setFrequency (5512.5f);
    ladder.setFrequency (11025.0f);
    ladder.setSampleRate (88200.0f);
    EXPECT_FLOAT_EQ (ladder.getTuning(), twin.getTuning());
    EXPECT_FLOAT_EQ (ladder.getFeedbackGain(), twin.getFeedbackGain());

    ladder.setResonance (0.0f);
    EXPECT_EQ (ladder.getFeedbackGain(), 0.0f);
}
