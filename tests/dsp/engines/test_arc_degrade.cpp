/*
 * Feeds the degrade engine with chosen samples and checks the integer word behind its output. A
 * sample is taken when the hold phase allows it, turned into a word with 2^23 steps per unit,
 * masked by BITS and ORed with a latched earlier word that ERROR refreshes periodically. Tests of
 * one stage start from TransparentDegrade, which makes the other stages pass the word unchanged.
 * Hold phase and latch carry over between calls, so the call numbers matter.
 */
#include "dsp/engines/arc_degrade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int rateKnob = 0;
constexpr int bitsKnob = 1;
constexpr int errorKnob = 2;

// RATE, BITS and ERROR all at 0: a new sample every call, no masking, a latch every call.
struct TransparentDegrade : arcDegrade
{
    TransparentDegrade()
    {
        setParameter (rateKnob, 0.0f);
        setParameter (bitsKnob, 0.0f);
        setParameter (errorKnob, 0.0f);
    }
};

float onGrid (float x)
{
    // Scaling by 2^23 is exact, so the truncation towards zero is the sole loss: 1e-8 becomes
    // 0.084 of a step and ends as 0.
    return static_cast<float> (std::trunc (static_cast<double> (x) * 8388608.0) / 8388608.0);
}
} // namespace

TEST (Degrade, AllKnobsAtZeroTruncatesToTheWordGrid)
{
    TransparentDegrade engine;
    for (float x : { 0.3f, -0.3f, 1e-8f, -1e-8f, 0.123456789f, -0.999f, 0.0f, 1.5f, -3.25f, 0.7f })
        EXPECT_EQ (engine.process (x), onGrid (x)) << x;
}

TEST (Degrade, FullRateHoldsEachSampleForAHundredCalls)
{
    arcDegrade engine;
    engine.setParameter (rateKnob, 1.0f);
    engine.setParameter (errorKnob, 0.0f);

    std::vector<int> changes;
    float previous = 0.0f;
    for (int call = 1; call <= 650; ++call)
    {
        const float out = engine.process (0.001f * static_cast<float> (call));
        if (out != previous)
            changes.push_back (call);
        previous = out;
    }
    // RATE 1 gives a hold-phase step of 0.01. The output stays at its initial 0 for 100 calls, and
    // call 101 takes the first sample.
    EXPECT_EQ (changes, (std::vector<int> { 101, 201, 301, 401, 501, 601 }));
    EXPECT_EQ (previous, onGrid (0.601f));
}

TEST (Degrade, LatchRefreshesEveryReloadPlusOneSamplesAndOrsItsBitsIn)
{
    struct Case
    {
        float error;
        int reload;
    };
    // The reload is 100 x ERROR.
    for (const Case c : { Case { 0.05f, 5 }, Case { 1.0f, 100 } })
    {
        TransparentDegrade engine;
        engine.setParameter (errorKnob, c.error);
        EXPECT_EQ (engine.process (0.5f), 0.5f) << c.error;
        EXPECT_EQ (engine.process (0.5f), 0.5f) << c.error; // latched here
        // The inputs 0.5 and 0.25 set different bits of the word, so ORing them reads as their
        // sum, 0.75.
        for (int call = 3; call <= c.reload + 2; ++call)
            ASSERT_EQ (engine.process (0.25f), 0.75f) << c.error << ", call " << call;
        // With a reload of 5 the latch is taken on call 2 and again on call 8. The word is then
        // ORed with itself and comes out unchanged.
        EXPECT_EQ (engine.process (0.25f), 0.25f) << c.error; // latched again, reload + 1 calls later
        EXPECT_EQ (engine.process (0.125f), 0.375f) << c.error;
    }
}

TEST (Degrade, RateKnobSetsTheShareOfSamplesTaken)
{
    struct Case
    {
        float rate;
        int taken; // of 1000 calls
    };
    // RATE 0.5: a hold-phase step of 0.505.
    for (const Case c : { Case { 0.0f, 1000 }, Case { 0.5f, 505 } })
    {
        TransparentDegrade engine;
        engine.setParameter (rateKnob, c.rate);
        int changes = 0;
        float previous = 0.0f;
        for (int call = 1; call <= 1000; ++call)
        {
            // A rising ramp makes consecutive samples differ, so counting output changes counts
            // the samples taken.
            const float out = engine.process (0.0005f * static_cast<float> (call));
            changes += (out != previous);
            previous = out;
        }
        // One sample of slack covers where the fractional hold phase happens to stand at the ends
        // of the run.
        EXPECT_NEAR (changes, c.taken, 1) << c.rate;
    }
}

TEST (Degrade, FreshEngineLatchesOnItsSecondCallThenEveryHundredAndOne)
{
    arcDegrade engine; // reload 100, shift 0, rate 1
    EXPECT_EQ (engine.process (0.25f), 0.25f);
    EXPECT_EQ (engine.process (0.5f), 0.5f);
    for (int call = 3; call <= 102; ++call)
        ASSERT_EQ (engine.process (0.25f), 0.75f) << call;
    EXPECT_EQ (engine.process (0.25f), 0.25f);
}

TEST (Degrade, BitsClearLowBitsRoundingTowardMinusInfinity)
{
    struct Case
    {
        float bits;
        float x;
        float expected;
    };
    // Above 0 the shift is 8 + 16 x BITS with the fraction dropped, while exactly 0 means no
    // masking. At shift 16 the word keeps steps of 1/128: 0.3 is 38.4 steps and becomes 38, but
    // -0.3 becomes -39.
    const Case cases[] = {
        { 1.0f, -0.5f, -2.0f },  { 1.0f, 0.5f, 0.0f },         { 1.0f, 0.99f, 0.0f },
        { 0.9375f, -0.5f, -1.0f }, { 0.9375f, 0.5f, 0.0f },     // shift 23
        { 0.5f, 0.3f, 0.296875f }, { 0.5f, -0.3f, -0.3046875f }, // shift 16: 1/128 steps
        { 1e-6f, 0.3f, 9830.0f / 32768.0f },                    // just above 0: shift 8
        { 0.1f, 0.3f, 2516480.0f / 8388608.0f },                // 24 - 14.4: shift 9
        { 0.0f, 0.3f, onGrid (0.3f) },
    };
    for (const Case& c : cases)
    {
        TransparentDegrade engine;
        engine.setParameter (bitsKnob, c.bits);
        EXPECT_EQ (engine.process (c.x), c.expected) << "bits " << c.bits << " x " << c.x;
    }
}

TEST (Degrade, HugeAndNonFiniteInputsSaturateInsteadOfOverflowing)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float x;
        float expected;
    };
    // The word has 32 bits, so its range ends at 2^31 / 2^23 = 256. The largest word, 2^31 - 1,
    // rounds to 2^31 as a float, which is why 256 is reached exactly. NaN becomes 0.
    const Case cases[] = {
        { 255.5f, 255.5f }, { 256.0f, 256.0f }, { 300.0f, 256.0f },  { 1e30f, 256.0f },  { inf, 256.0f },
        { -256.0f, -256.0f }, { -300.0f, -256.0f }, { -inf, -256.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const Case& c : cases)
    {
        TransparentDegrade engine;
        EXPECT_EQ (engine.process (c.x), c.expected) << c.x;
    }
}

TEST (Degrade, OutOfRangeKnobsStayDefined)
{
    TransparentDegrade engine;
    engine.setParameter (bitsKnob, 2.0f); // would be a shift of 40: stops at 31
    // A shift of 31 leaves just the sign bit: negative inputs become -2^31, or -256, and positive
    // ones 0.
    EXPECT_EQ (engine.process (-0.5f), -256.0f);
    EXPECT_EQ (engine.process (0.5f), 0.0f);
    engine.setParameter (bitsKnob, -1.0f); // would be -8: no masking
    EXPECT_EQ (engine.process (0.3f), onGrid (0.3f));
    engine.setParameter (bitsKnob, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (engine.process (0.3f), onGrid (0.3f));

    // A latch period beyond the integer range keeps the next latch for good.
    engine.setParameter (errorKnob, 1e10f);
    EXPECT_EQ (engine.process (0.5f), 0.5f);
    for (int call = 0; call < 1000; ++call)
        ASSERT_EQ (engine.process (0.25f), 0.75f) << call;
}
