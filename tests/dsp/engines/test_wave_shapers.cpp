/*
 * Pins two wave shapers, one parabolic and one cubic, at worked points. In both, the drive
 * multiplies the input before the curve is read. The parabolic one ignores its mix; the cubic one
 * blends the curve with the undriven input, so its curve is seen alone only at mix 1.
 */
#include "dsp/engines/vnsp_distort.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct ShapeCase
{
    float x;
    float expected;
};
} // namespace

// Up to 1/3 the input is doubled, from 2/3 on the output is 1, and between them 0.5 gives (3 -
// 0.5^2) / 3 = 0.9166667. Negative inputs mirror this.
TEST (ParabolicShaper, CurveAtDriveOne)
{
    vnsp_distort_parabolic shaper;
    for (const ShapeCase c : { ShapeCase { 0.3f, 0.6f }, ShapeCase { 0.5f, 0.9166667f }, ShapeCase { -0.5f, -0.9166667f },
                               ShapeCase { 0.7f, 1.0f }, ShapeCase { -2.0f, -1.0f }, ShapeCase { 0.0f, 0.0f },
                               ShapeCase { -0.3f, -0.6f } })
        EXPECT_FLOAT_EQ (shaper.process (c.x), c.expected) << c.x;
}

TEST (ParabolicShaper, PiecesMeetAtAThirdAndTwoThirds)
{
    // The two points lie 0.0002 apart where the slope is at most 2, so a joined curve moves by at
    // most 0.0004, just within the tolerance.
    vnsp_distort_parabolic shaper;
    for (const float edge : { 1.0f / 3.0f, 2.0f / 3.0f })
        for (const float sign : { 1.0f, -1.0f })
        {
            const float below = shaper.process (sign * (edge - 1e-4f));
            const float above = shaper.process (sign * (edge + 1e-4f));
            EXPECT_NEAR (below, above, 5e-4f) << sign * edge;
        }
    EXPECT_NEAR (shaper.process (1.0f / 3.0f), 2.0f / 3.0f, 1e-5f);
}

TEST (ParabolicShaper, DriveScalesTheInputAndMixIsIgnored)
{
    vnsp_distort_parabolic shaper;
    shaper.setDrive (2.0f);
    EXPECT_FLOAT_EQ (shaper.process (0.15f), 0.6f);
    EXPECT_FLOAT_EQ (shaper.process (0.25f), 0.9166667f);
    for (const float mix : { 0.0f, 0.5f, 1.0f, -3.0f })
    {
        shaper.setMix (mix);
        for (const ShapeCase c : { ShapeCase { 0.15f, 0.6f }, ShapeCase { -0.25f, -0.9166667f }, ShapeCase { 0.4f, 1.0f } })
            EXPECT_FLOAT_EQ (shaper.process (c.x), c.expected) << "mix " << mix << ", x " << c.x;
    }
}

TEST (CubicSigmoid, CurveAtDriveOneFullyWet)
{
    vnsp_distort_cubic_sigmoid shaper;
    shaper.setMix (1.0f);
    for (const ShapeCase c : { ShapeCase { 0.39f, 0.5338709f }, ShapeCase { -0.39f, -0.5338709f }, ShapeCase { 0.4f, 0.4507897f },
                               ShapeCase { -0.4f, -0.4507897f }, ShapeCase { 0.8f, 1.0f }, ShapeCase { -0.8f, -1.0f },
                               ShapeCase { 0.0f, 0.0f } })
        EXPECT_FLOAT_EQ (shaper.process (c.x), c.expected) << c.x;
}

TEST (CubicSigmoid, PiecesDoNotJoin)
{
    vnsp_distort_cubic_sigmoid shaper;
    shaper.setMix (1.0f);
    const float lowerEdge = 0.39685f;
    const float upperEdge = 0.7631f;
    // std::nextafter gives the neighbouring float, so both sides of an edge are read. Crossing
    // 0.39685 upwards the output drops from 0.5625 to 0.4375; the edge itself belongs to the
    // middle piece, and so does 0.7631.
    EXPECT_FLOAT_EQ (shaper.process (std::nextafter (lowerEdge, 0.0f)), 0.5624989f);
    EXPECT_FLOAT_EQ (shaper.process (lowerEdge), 0.4375011f);
    EXPECT_FLOAT_EQ (shaper.process (-lowerEdge), -0.4375011f);
    EXPECT_FLOAT_EQ (shaper.process (upperEdge), 0.9997422f);
    EXPECT_EQ (shaper.process (std::nextafter (upperEdge, 1.0f)), 1.0f);
}

TEST (CubicSigmoid, FreshOrDryPassesTheInputExceptWhereTheDriveMakesZero)
{
    vnsp_distort_cubic_sigmoid fresh;
    for (const float x : { 0.39f, -0.6f, 1.7f })
        EXPECT_EQ (fresh.process (x), x) << x;

    vnsp_distort_cubic_sigmoid shaper;
    shaper.setMix (0.0f);
    for (const float drive : { 0.5f, 1.0f, 5.0f })
    {
        shaper.setDrive (drive);
        for (const float x : { 0.39f, -0.6f, 1.7f, 0.05f })
            EXPECT_EQ (shaper.process (x), x) << "drive " << drive << ", x " << x;
    }
    // A driven input of zero returns 0 even when fully dry, not the 0.7 that mix 0 would otherwise
    // pass.
    shaper.setDrive (0.0f);
    EXPECT_EQ (shaper.process (0.7f), 0.0f);
}

TEST (CubicSigmoid, HalfMixIsHalfCurveHalfDryInput)
{
    vnsp_distort_cubic_sigmoid shaper;
    shaper.setMix (0.5f);
    shaper.setDrive (2.0f);
    // 0.2 x 2 = 0.4 reads the middle piece; the dry half is the undriven input.
    EXPECT_FLOAT_EQ (shaper.process (0.2f), 0.5f * 0.4507897f + 0.5f * 0.2f);
    // The input is driven to -1, where the curve gives -1; the dry half still uses -0.5.
    EXPECT_FLOAT_EQ (shaper.process (-0.5f), -0.5f - 0.25f);
}
