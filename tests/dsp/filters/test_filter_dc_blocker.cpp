/*
 * Checks the recursion y = x - previous x + 0.995 x previous y through its step response, its gain
 * at half the sample rate, and its memory. That memory has to survive both reset and a rate
 * change.
 */
#include "dsp/filters/vnsp_filter_dc_blocker.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (DcBlocker, ConstantOneDecaysByPoint995PerSample)
{
    vnsp_filter_dc_blocker blocker;
    EXPECT_EQ (blocker.process (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (blocker.process (1.0f), 0.995f);
    EXPECT_FLOAT_EQ (blocker.process (1.0f), 0.990025f);
    float y = 0.0f;
    // Ends on sample 1000, counting from 0, where 0.995^1000 is about 0.0067.
    for (int n = 3; n <= 1000; ++n)
        y = blocker.process (1.0f);
    EXPECT_NEAR (y, std::pow (0.995, 1000.0), 1e-5);
}

TEST (DcBlocker, AlternatingInputPassesWithGainOfTwoOver1995)
{
    vnsp_filter_dc_blocker blocker;
    float y = 0.0f;
    for (int n = 0; n < 4000; ++n)
        y = blocker.process (n % 2 == 0 ? 1.0f : -1.0f);
    // With alternating input the difference term is 2 and the feedback changes sign, giving 2 / (1
    // + 0.995).
    EXPECT_NEAR (std::fabs (y), 2.0f / 1.995f, 5e-5f);
}

TEST (DcBlocker, HistoryOutlivesResetAndRateChange)
{
    vnsp_filter_dc_blocker kept, touched;
    for (int n = 0; n < 10; ++n)
    {
        kept.process (0.5f);
        touched.process (0.5f);
    }
    touched.reset();
    touched.setSampleRate (48000.0f);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (touched.process (0.25f), kept.process (0.25f));
}
