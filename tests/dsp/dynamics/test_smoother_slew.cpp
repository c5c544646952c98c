/*
 * Checks the per-call step sizes of the slew-limited smoother, whose value would move by a fixed
 * amount and not by a share of the distance. The steps derive from rise and fall time, sample rate
 * and control-rate divisor, so a change to one of these has to reach both steps.
 */
#include "dsp/dynamics/vnsp_smoother_slew.h"

#include <gtest/gtest.h>

#include <limits>

TEST (SlewSteps, StepCoversAUnitChangeInTheGivenTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float rate;
        int divisor;
        float rise, fall;
        float riseStep, fallStep;
    };
    // 1 / (time x rate / divisor): 0.01 s at 44100 / 32 is 13.78 steps.
    for (const Case c : { Case { 44100.0f, 1, 0.005f, 0.005f, 1.0f / 220.5f, 1.0f / 220.5f },
                          Case { 44100.0f, 32, 0.01f, 1.0f, 32.0f / 441.0f, 32.0f / 44100.0f },
                          Case { 48000.0f, 32, 0.0f, -1.0f, 100000.0f, 100000.0f },
                          Case { 48000.0f, 4, nan, 0.5f, 100000.0f, 1.0f / 6000.0f } })
    {
        vnsp_smoother_slew slew;
        slew.setSampleRate (c.rate);
        slew.setControlRateDivisor (c.divisor);
        slew.setRiseTime (c.rise);
        slew.setFallTime (c.fall);
        EXPECT_FLOAT_EQ (slew.getRiseStep(), c.riseStep) << c.rate << " / " << c.divisor << ", rise " << c.rise;
        EXPECT_FLOAT_EQ (slew.getFallStep(), c.fallStep) << c.rate << " / " << c.divisor << ", fall " << c.fall;
    }
}

TEST (SlewSteps, EverySetterRecomputesBothSteps)
{
    vnsp_smoother_slew slew;
    EXPECT_FLOAT_EQ (slew.getRiseStep(), 1.0f / 220.5f);
    slew.setRiseTime (0.01f);
    slew.setFallTime (0.02f);
    slew.setSampleRate (22050.0f);
    // Equal to the default step although everything changed: 0.01 s at 22050 Hz is 220.5 samples,
    // as is 0.005 s at 44100 Hz.
    EXPECT_FLOAT_EQ (slew.getRiseStep(), 1.0f / 220.5f);
    EXPECT_FLOAT_EQ (slew.getFallStep(), 1.0f / 441.0f);
    slew.setControlRateDivisor (2);
    EXPECT_FLOAT_EQ (slew.getRiseStep(), 2.0f / 220.5f);
    EXPECT_FLOAT_EQ (slew.getFallStep(), 2.0f / 441.0f);
}
