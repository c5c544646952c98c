/*
 * Pins the transfer curves of several distortion engines to worked numbers. withKnobs and
 * firstOutput build an engine from three knob values and read its first output, so that a DC
 * blocker's history cannot colour the result, while default-built engines pin the starting
 * settings. The fuzz and the rectifier do carry such history, and separate tests follow it over
 * many samples, through NaN input, reset() and a rate change.
 */
#include "dsp/engines/arc_engines_memoryless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct ShapeCase
{
    float x;
    float expected;
};

struct Knobs
{
    float k0, k1, k2;
};

template <typename Engine>
Engine withKnobs (Knobs knobs)
{
    Engine engine;
    engine.setParameter (0, knobs.k0);
    engine.setParameter (1, knobs.k1);
    engine.setParameter (2, knobs.k2);
    return engine;
}

// First output of a fresh engine: the DC blocker, where there is one, passes its first sample.
template <typename Engine>
float firstOutput (Knobs knobs, float x)
{
    Engine engine = withKnobs<Engine> (knobs);
    return engine.process (x);
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
// 1 + 31.415927 x amount, at amount 1; the same rule gives the 16.707963 used below for amount
// 0.5.
constexpr float fuzzGainAtFullAmount = 32.415927f;
} // namespace

TEST (ThruEngine, PassesTheInput)
{
    arcBypass engine;
    for (const float x : { 0.0f, 0.25f, -3.0f, 1e-30f })
        EXPECT_EQ (engine.process (x), x);
}

// The index is 256 + 255 y: -128/255 reads entry 128 and 128/255 entry 384. Inputs of 7 and -7
// must give the same values as 1 and -1, which shows the limit.
TEST (FuzzEngine, FreshEngineReadsTheCurve)
{
    // Amount 0: y = x, limited to [-1, 1]; x = 0 reads entry 256, +-1 entries 511 and 1.
    for (const ShapeCase c : { ShapeCase { 0.0f, 0.001333f }, ShapeCase { 1.0f, 0.980730f }, ShapeCase { -1.0f, -0.987793f },
                               ShapeCase { 7.0f, 0.980730f }, ShapeCase { -7.0f, -0.987793f },
                               ShapeCase { -128.0f / 255.0f, -0.705182f }, ShapeCase { 128.0f / 255.0f, 0.722957f } })
        EXPECT_NEAR ((firstOutput<arcFuzz> ({ 0.0f, 0.0f, 0.0f }, c.x)), c.expected, 2e-6f) << c.x;
}

// 5.25 / 255 lands on 261.25, so entries 261 and 262 weigh 0.75 and 0.25. -4.75 / 255 lands on
// 251.25: the index rounds down for negative inputs too, and the fraction stays positive.
TEST (FuzzEngine, InterpolatesLinearlyBetweenEntries)
{
    // y = (i - 256 + f) / 255 weighs entries i and i + 1 by 1 - f and f.
    for (const ShapeCase c : { ShapeCase { 0.5f / 255.0f, 0.5f * 0.001333f + 0.5f * 0.002665f },
                               ShapeCase { -0.5f / 255.0f, 0.5f * 0.0f + 0.5f * 0.001333f },
                               ShapeCase { 5.25f / 255.0f, 0.75f * 0.026198f + 0.25f * 0.034032f },
                               ShapeCase { -4.75f / 255.0f, 0.75f * -0.026929f + 0.25f * -0.019058f } })
        EXPECT_NEAR ((firstOutput<arcFuzz> ({ 0.0f, 0.0f, 0.0f }, c.x)), c.expected, 1e-6f) << c.x;
}

TEST (FuzzEngine, AmountDrivesTheInputUpTo32Times)
{
    struct Case
    {
        float amount, x, expected;
    };
    // The first three inputs are divided by the drive so that they hit entries already tested at
    // amount 0. The last, 0.05 x 32.4 = 1.62, goes past the limit and reads entry 511.
    for (const Case c : { Case { 1.0f, (-128.0f / 255.0f) / fuzzGainAtFullAmount, -0.705182f },
                          Case { 1.0f, 1.0f / fuzzGainAtFullAmount, 0.980730f },
                          Case { 0.5f, (128.0f / 255.0f) / 16.707963f, 0.722957f },
                          Case { 1.0f, 0.05f, 0.980730f } })
        EXPECT_NEAR ((firstOutput<arcFuzz> ({ c.amount, 0.0f, 0.0f }, c.x)), c.expected, 2e-5f) << c.amount << ", " << c.x;
}

TEST (FuzzEngine, NaNReadsTheCentreAndLeavesTheDcBlockerClean)
{
    // The twin gets 0 where the engine gets NaN. Equal outputs on the ten samples that follow show
    // that the NaN left nothing behind in the DC blocker, where it would spoil later outputs.
    arcFuzz engine, twin;
    EXPECT_EQ (engine.process (notANumber), twin.process (0.0f));
    for (int n = 0; n < 10; ++n)
    {
        const float x = 0.3f * static_cast<float> (n % 3) - 0.3f;
        const float out = engine.process (x);
        EXPECT_TRUE (std::isfinite (out));
        EXPECT_EQ (out, twin.process (x)) << n;
    }

    arcFuzz nanAmount;
    nanAmount.setParameter (0, notANumber);
    EXPECT_FLOAT_EQ (nanAmount.process (0.5f), 0.001333f);
    // Infinity times an amount that cancels the drive to zero is NaN as well.
    arcFuzz cancelled;
    cancelled.setParameter (0, static_cast<float> (-1.0 / 31.415926536));
    EXPECT_TRUE (std::isfinite (cancelled.process (std::numeric_limits<float>::infinity())));
    arcFuzz plain;
    EXPECT_FLOAT_EQ (plain.process (-std::numeric_limits<float>::infinity()), -0.987793f);
}

// Drive is 1.5 + 15 x AMOUNT. A driven input below 1/3 is doubled: 0.02 x 16.5 = 0.33 gives 0.66.
// 0.5 x 1.5 = 0.75 lies on the flat part and gives 1.
TEST (SaturateEngine, AmountSetsDriveFromOneAndAHalf)
{
    for (const ShapeCase c : { ShapeCase { 0.2f, 0.6f }, ShapeCase { -0.2f, -0.6f }, ShapeCase { 0.5f, 1.0f } })
        EXPECT_FLOAT_EQ ((firstOutput<arcSaturate> ({ 0.0f, 0.0f, 0.0f }, c.x)), c.expected) << c.x;
    // AMOUNT 1: drive 16.5; AMOUNT 0.5: drive 9.
    EXPECT_FLOAT_EQ ((firstOutput<arcSaturate> ({ 1.0f, 0.0f, 0.0f }, 0.02f)), 0.66f);
    EXPECT_FLOAT_EQ ((firstOutput<arcSaturate> ({ 0.5f, 0.0f, 0.0f }, 0.03f)), 0.54f);
    EXPECT_FLOAT_EQ ((firstOutput<arcSaturate> ({ 1.0f, 0.0f, 0.0f }, -0.05f)), -1.0f);
    // Built with drive 1.
    arcSaturate fresh;
    // So an untouched engine differs from one set to AMOUNT 0, which would drive this input to
    // 0.45.
    EXPECT_FLOAT_EQ (fresh.process (0.3f), 0.6f);
}

// Drive is 1 + 4 x GAIN. In the last case GAIN 0.25 gives drive 2, so the curve is read at 0.4,
// and AMOUNT 0.5 adds half of that to half of the undriven 0.2.
TEST (DistortEngine, AmountIsTheWetShareAndGainTheDrive)
{
    arcDistort fresh;
    EXPECT_EQ (fresh.process (0.39f), 0.39f);
    EXPECT_FLOAT_EQ ((firstOutput<arcDistort> ({ 1.0f, 0.0f, 0.0f }, 0.39f)), 0.5338709f);
    // GAIN 1: drive 5.
    EXPECT_FLOAT_EQ ((firstOutput<arcDistort> ({ 1.0f, 1.0f, 0.0f }, 0.08f)), 0.4507897f);
    EXPECT_FLOAT_EQ ((firstOutput<arcDistort> ({ 0.5f, 0.25f, 0.0f }, 0.2f)), 0.5f * 0.4507897f + 0.5f * 0.2f);
}

// Knob 0 sets the gain 1 + 9 x k0, so at 0.5 an input of 0.1 becomes 0.55. The last case has
// unequal limits: -0.3 stops at -0.2, so knob 1 bounds the negative side.
TEST (ClipEngine, LimitsTheAmplifiedInput)
{
    struct Case
    {
        Knobs knobs;
        float x, expected;
    };
    for (const Case c : { Case { { 0.0f, 0.5f, 0.5f }, 0.7f, 0.5f }, Case { { 0.0f, 0.5f, 0.5f }, -0.7f, -0.5f },
                          Case { { 0.0f, 0.5f, 0.5f }, 0.3f, 0.3f }, Case { { 1.0f, 0.9f, 0.9f }, 0.05f, 0.5f },
                          Case { { 1.0f, 0.9f, 0.9f }, -0.2f, -0.9f }, Case { { 0.5f, 0.9f, 0.9f }, 0.1f, 0.55f },
                          Case { { 0.0f, 0.0f, 0.0f }, 0.4f, 0.0f },
                          Case { { 0.0f, 0.0f, 0.0f }, -0.4f, 0.0f }, Case { { 0.0f, 0.2f, 0.6f }, -0.3f, -0.2f } })
        EXPECT_FLOAT_EQ ((firstOutput<arcClip> (c.knobs, c.x)), c.expected) << c.x;

    arcClip fresh;
    EXPECT_FLOAT_EQ (fresh.process (0.95f), 0.9f);
    EXPECT_FLOAT_EQ (fresh.process (-0.95f), -0.9f);
    EXPECT_FLOAT_EQ (fresh.process (0.5f), 0.5f);
}

// The factor is pi x (1 + 8 x FREQ): pi at 0, 2 pi at 0.125, 9 pi at 1. The fresh engine matches
// FREQ 0.125.
TEST (WarpEngine, FreqSetsTheSineFactor)
{
    struct Case
    {
        float knob, x;
    };
    // Each x times the factor is a quarter turn.
    for (const Case c : { Case { 0.125f, 0.25f }, Case { 0.0f, 0.5f }, Case { 1.0f, 1.0f / 18.0f } })
    {
        EXPECT_FLOAT_EQ ((firstOutput<arcSineWarp> ({ c.knob, 0.0f, 0.0f }, c.x)), 1.0f) << c.knob;
        EXPECT_FLOAT_EQ ((firstOutput<arcSineWarp> ({ c.knob, 0.0f, 0.0f }, -c.x)), -1.0f) << c.knob;
    }
    arcSineWarp fresh;
    EXPECT_FLOAT_EQ (fresh.process (0.25f), 1.0f);
    EXPECT_NEAR (fresh.process (0.5f), 0.0f, 1e-7f);
}

// With amount 0 the sine must vanish completely, so those outputs are compared exactly. At amount
// 0.5 and x = -0.1 the sine is -1, which gives -0.1 - 0.5 = -0.6.
TEST (WavyEngine, AddsASineOfTheInput)
{
    for (const float rateKnob : { 0.0f, 0.3f, 1.0f })
        for (const float x : { 0.1f, -0.7f, 0.9f })
            EXPECT_EQ ((firstOutput<arcWavy> ({ 0.0f, rateKnob, 0.0f }, x)), x) << rateKnob << ", " << x;
    // Rate 20 pi x 0.25 = 5 pi: x = 0.1 is a quarter turn.
    EXPECT_NEAR ((firstOutput<arcWavy> ({ 1.0f, 0.25f, 0.0f }, 0.1f)), 1.1f, 1e-6f);
    EXPECT_NEAR ((firstOutput<arcWavy> ({ 0.5f, 0.25f, 0.0f }, -0.1f)), -0.6f, 1e-6f);
    // Rate 20 pi: x = 0.5 is five whole turns.
    EXPECT_NEAR ((firstOutput<arcWavy> ({ 1.0f, 1.0f, 0.0f }, 0.5f)), 0.5f, 1e-5f);
}

// SLOPE s gives the negative side the slope a = 1 - 2s, from 1 through 0 to -1, and ROUND blends
// from straight lines to parabolas. With both at 0.5, a is 0: at x = 0.5 the line gives 0.5 and
// the parabola 0.25, mean 0.375; at x = -0.5 they give 0 and 0.25, mean 0.125.
TEST (RectifyEngine, SlopeAndRoundShapeTheHalfWaves)
{
    struct Case
    {
        float slopeKnob, roundKnob, x, expected;
    };
    for (const Case c : {
             Case { 0.0f, 0.0f, -0.5f, -0.5f },   // defaults: identity
             Case { 0.0f, 0.0f, 0.5f, 0.5f },
             Case { 1.0f, 0.0f, -0.5f, 0.5f },    // full-wave
             Case { 1.0f, 0.0f, 0.5f, 0.5f },
             Case { 0.5f, 0.0f, -0.5f, 0.0f },    // negative half silenced
             Case { 0.5f, 0.0f, 0.5f, 0.5f },
             Case { 0.0f, 1.0f, -0.5f, 0.25f },   // parabola x^2 on the negative side
             Case { 0.0f, 1.0f, 0.5f, 0.5f },     // (1 - a)x^2 + ax with a = 1
             Case { 1.0f, 1.0f, 0.5f, 0.0f },     // 2x^2 - x
             Case { 0.5f, 0.5f, -0.5f, 0.125f },
             Case { 0.5f, 0.5f, 0.5f, 0.375f },
         })
        EXPECT_FLOAT_EQ ((firstOutput<arcRectify> ({ c.slopeKnob, c.roundKnob, 0.0f }, c.x)), c.expected)
            << c.slopeKnob << ", " << c.roundKnob << ", " << c.x;
}

// A constant input decays as 0.995^n behind the DC blocker. After 20 samples the rectifier is at
// about 0.452; cleared history would send it back to 0.5, and a coefficient that followed the
// sample rate would bend the decay. Either would show in the second half.
TEST (DcBlockedEngines, HistorySurvivesResetAndRateChanges)
{
    // Constant 0 into the fuzz is a constant 0.001333 into its DC blocker; the rectifier passes 0.5.
    struct Case
    {
        arcDistortEngine* engine;
        float x, shaped;
    };
    arcFuzz fuzz;
    arcRectify rectify;
    for (const Case c : { Case { &fuzz, 0.0f, 0.001333f }, Case { &rectify, 0.5f, 0.5f } })
    {
        std::vector<float> out;
        for (int n = 0; n < 40; ++n)
        {
            if (n == 20)
            {
                c.engine->reset();
                c.engine->setSampleRate (96000.0f);
            }
            out.push_back (c.engine->process (c.x));
        }
        EXPECT_EQ (c.engine->getSampleRate(), 96000.0f);
        for (int n = 1; n < 40; ++n)
            EXPECT_NEAR (out[static_cast<size_t> (n)], c.shaped * std::pow (0.995f, static_cast<float> (n)), 1e-6f) << n;
    }
}

// The curve is (x + 1.41)^2 / 2 - 1: 0.5 gives 0.82405, and 0 gives -0.00595 rather than 0. An
// input of 1 would give 1.904 and is cut to the ceiling; -2 lies past the vertex at -1.41.
TEST (TubeClipEngine, HardLimitAtTheCeiling)
{
    // DRIVE 0 (drive 1), BITE 1 (no knee), MIX 1.
    for (const ShapeCase c : { ShapeCase { 0.5f, 0.82405f }, ShapeCase { -0.5f, -0.58595f }, ShapeCase { 1.0f, 1.0f },
                               ShapeCase { -2.0f, -1.0f }, ShapeCase { 0.0f, -0.00595f } })
        EXPECT_NEAR ((firstOutput<arcTubeclip> ({ 0.0f, 1.0f, 1.0f }, c.x)), c.expected, 2e-6f) << c.x;
}

TEST (TubeClipEngine, DriveAndMixAtHalfScale)
{
    // DRIVE 0.5 (drive 5.5), BITE 1 (no knee), MIX 0.5 (half wet, half dry).
    const Knobs knobs { 0.5f, 1.0f, 0.5f };
    // d = 0.55: e = 1.96 x 0.5 x 1.96 - 1 = 0.9208, below the ceiling.
    EXPECT_NEAR ((firstOutput<arcTubeclip> (knobs, 0.1f)), 0.5f * 0.9208f + 0.05f, 1e-6f);
    // d = -2.75 lies past the vertex: the wet part is the inverted ceiling.
    EXPECT_NEAR ((firstOutput<arcTubeclip> (knobs, -0.5f)), -0.5f - 0.25f, 1e-6f);
}

// Two inputs on either side show that the curve is flat at both ends. With the built bite the
// lower end is -0.7546675, not the -1 reached without a knee.
TEST (TubeClipEngine, BuiltDriveAndBiteWithFullMix)
{
    arcTubeclip engine;
    engine.setParameter (2, 1.0f);
    for (const ShapeCase c : { ShapeCase { 2.0f, 1.0f }, ShapeCase { 100.0f, 1.0f }, ShapeCase { -2.0f, -0.7546675f },
                               ShapeCase { -100.0f, -0.7546675f }, ShapeCase { 0.1f, 0.9905241f } })
        EXPECT_FLOAT_EQ (engine.process (c.x), c.expected) << c.x;
}

TEST (TubeClipEngine, ZeroMixPassesTheInput)
{
    arcTubeclip fresh;
    for (const float x : { 0.5f, -0.5f, 3.0f, -0.01f })
        EXPECT_EQ (fresh.process (x), x);
    for (const float driveKnob : { 0.0f, 0.4f, 1.0f })
        for (const float x : { 0.5f, -0.5f, 3.0f, -0.01f, 0.0f })
            EXPECT_EQ ((firstOutput<arcTubeclip> ({ driveKnob, 0.3f, 0.0f }, x)), x) << driveKnob << ", " << x;
}

TEST (TubeClipEngine, KneeJoinsTheLineAndTheCeilingSmoothly)
{
    // Drive 1, mix 1: from d = 0.0042 upwards the wet path is e = (d + 1.41)^2 / 2 - 1, rising
    // through the line, the knee and the ceiling.
    for (const float biteKnob : { 0.0f, 0.25f, 0.5f, 0.75f })
    {
        arcTubeclip engine = withKnobs<arcTubeclip> ({ 0.0f, biteKnob, 1.0f });
        // The line's slope d + 1.41 is 2 where it meets the ceiling, at d = 0.59. Allowing 4 per
        // unit leaves room for the knee and for rounding, while a larger jump between two pieces
        // fails.
        const float step = 1e-4f;
        float previous = engine.process (0.005f);
        for (float x = 0.005f + step; x < 2.0f; x += step)
        {
            const float out = engine.process (x);
            ASSERT_GE (out, previous) << "bite knob " << biteKnob << ", x " << x;
            ASSERT_LT (out - previous, 4.0f * step) << "bite knob " << biteKnob << ", x " << x;
            ASSERT_LE (out, 1.0f);
            previous = out;
        }
        EXPECT_EQ (previous, 1.0f);
    }
}
