/*
 * Exercises an exponential smoother and its lag variant, which has separate rise and fall times.
 * Time, sample rate and control-rate divisor together give a coefficient, the share of the
 * distance to the target that remains after one step. Each call to getNextValue then takes one
 * such step from the current value. The later tests pin down the rounding of the single-precision
 * recursion, which works at an offset of 5.
 */
#include "dsp/dynamics/vnsp_smoother.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct CoefficientCase
{
    float rate;
    float seconds;
    int divisor;
    float expected;
};

// The expected value is exp(-divisor / (seconds x rate)). For 0.005 s at 44100 Hz with divisor 32
// that is exp(-32 / 220.5) = 0.8649.
const CoefficientCase coefficientCases[] = {
    { 44100.0f, 0.005f, 1, 0.99547511f }, { 44100.0f, 0.005f, 32, 0.86491442f },
    { 44100.0f, 0.01f, 32, 0.93000776f }, { 48000.0f, 0.005f, 1, 0.99584198f },
    { 48000.0f, 0.005f, 32, 0.87517333f }, { 48000.0f, 0.01f, 32, 0.93550700f },
};
} // namespace

TEST (Smoother, CoefficientsAtBothRates)
{
    for (const auto& c : coefficientCases)
    {
        vnsp_smoother smoother;
        smoother.setSampleRate (c.rate);
        smoother.setControlRateDivisor (c.divisor);
        smoother.setTime (c.seconds);
        EXPECT_FLOAT_EQ (smoother.getRiseCoefficient(), c.expected) << c.rate << " Hz, " << c.seconds << " s / " << c.divisor;
    }
}

TEST (Smoother, FreshSmootherReadsZeroAndStaysThere)
{
    vnsp_smoother smoother;
    EXPECT_EQ (smoother.getCurrentValue(), 0.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (smoother.getNextValue(), 0.0f);
}

TEST (Smoother, LagProcessorUsesRiseAndFallCoefficients)
{
    vnsp_smoother_lag_processor lag;
    lag.setControlRateDivisor (32);
    lag.setRiseTime (0.005f);
    lag.setFallTime (1.0f);

    lag.setTarget (1.0f);
    const float up = lag.getNextValue();
    // One step from 0 towards 1 leaves 0.8649 of the distance, so the value is about 0.1351.
    EXPECT_NEAR (up, 1.0f - 0.86491442f, 1e-6f);

    // Moves value and target together, so the next target lies below the value and the fall
    // coefficient applies.
    lag.setCurrentAndTargetValue (1.0f);
    lag.setTarget (0.0f);
    const float down = lag.getNextValue();
    EXPECT_NEAR (1.0f - down, 1.0f - std::exp (-32.0f / 44100.0f), 1e-6f);
}

TEST (Smoother, SingleTimeSmootherIgnoresFallTime)
{
    vnsp_smoother a, b;
    for (auto* s : { &a, &b })
    {
        s->setControlRateDivisor (32);
        s->setTime (0.01f);
    }
    b.setFallTime (3.0f);
    // Starting at 1 with a target of -0.5 makes both smoothers fall, the direction in which a fall
    // time of 3 s would show.
    a.setCurrentAndTargetValue (1.0f);
    b.setCurrentAndTargetValue (1.0f);
    a.setTarget (-0.5f);
    b.setTarget (-0.5f);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (a.getNextValue(), b.getNextValue());
}

TEST (Smoother, TimeZeroReachesTheNearestFloatNearFiveInOneStep)
{
    vnsp_smoother_lag_processor lag;
    lag.setRiseTime (0.0f);
    lag.setFallTime (0.0f);
    EXPECT_EQ (lag.getRiseCoefficient(), 0.0f);
    EXPECT_EQ (lag.process (0.1f), (0.1f + 5.0f) - 5.0f);
    // Floats between 4 and 8 are 2^-21, about 4.8e-7, apart. Adding 1e-7 to 5 is less than half of
    // that and rounds back to 5.
    EXPECT_EQ (lag.process (1e-7f), 0.0f); // below the resolution near 5
}

TEST (Smoother, RealTimeConstantStallsAFewUlpsShortOfTheTarget)
{
    // The single-precision recursion reaches a fixed point near, not always at, the target.
    vnsp_smoother smoother;
    smoother.setControlRateDivisor (32);
    smoother.setTime (0.01f);
    smoother.setTarget (0.1f);
    float value = 0.0f;
    for (int i = 0; i < 10000; ++i)
        value = smoother.getNextValue();
    EXPECT_EQ (smoother.getNextValue(), value) << "the recursion has settled";
    const float ulpNearFive = std::nextafter (5.0f, 6.0f) - 5.0f;
    // A step closes about 7% of the gap. Once the gap is below roughly 7 ulps, that is under half
    // an ulp and rounds away, hence the limit of 8.
    EXPECT_LE (std::fabs (value - 0.1f), 8.0f * ulpNearFive);
    EXPECT_LT (value, 0.1f + ulpNearFive);
}

TEST (Smoother, SampleRateChangeKeepsTheValueAndJumpIsImmediate)
{
    vnsp_smoother_lag_processor lag;
    lag.setTarget (0.7f);
    for (int i = 0; i < 10; ++i)
        lag.getNextValue();
    const float before = lag.getCurrentValue();
    lag.setSampleRate (96000.0f);
    EXPECT_EQ (lag.getCurrentValue(), before);
    EXPECT_FLOAT_EQ (lag.getRiseCoefficient(), std::exp (-1.0f / (0.005f * 96000.0f)));

    lag.setCurrentAndTargetValue (-0.25f);
    EXPECT_FLOAT_EQ (lag.getNextValue(), -0.25f);
}
