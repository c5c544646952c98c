/*
 * Checks the fuzz transfer table in three ways: exact values at fixed points, the direction of the
 * curve, and the evenness of the entries filled in between. The table is read directly by index
 * from 0 to 512, so it must hold at least 513 entries. The fixed points pin the level, while the
 * step checks catch a bad entry lying between two of them.
 */
#include "dsp/tables/fuzz_transfer_table.h"

#include <gtest/gtest.h>

namespace
{
struct Entry
{
    int index;
    float value;
};

// The fixed points of the fuzz curve.
const Entry curvePoints[] = {
    { 0, -0.988682f }, { 1, -0.987793f }, { 16, -0.966766f }, { 32, -0.939727f }, { 48, -0.909791f },
    { 64, -0.876845f }, { 80, -0.840288f }, { 96, -0.799950f }, { 112, -0.755068f }, { 128, -0.705182f },
    { 144, -0.649595f }, { 160, -0.585544f }, { 176, -0.514007f }, { 192, -0.431714f }, { 208, -0.337715f },
    { 224, -0.231045f }, { 240, -0.112705f }, { 250, -0.034800f }, { 251, -0.026929f }, { 252, -0.019058f },
    { 253, -0.011187f }, { 254, -0.003420f }, { 255, 0.0f }, { 256, 0.001333f }, { 257, 0.002665f },
    { 258, 0.003998f }, { 259, 0.010531f }, { 260, 0.018365f }, { 261, 0.026198f }, { 262, 0.034032f },
    { 272, 0.112931f }, { 288, 0.236449f }, { 304, 0.349791f }, { 320, 0.448938f }, { 336, 0.534034f },
    { 352, 0.606625f }, { 368, 0.669243f }, { 384, 0.722957f }, { 400, 0.770322f }, { 416, 0.812374f },
    { 432, 0.849556f }, { 448, 0.882956f }, { 464, 0.912916f }, { 480, 0.940057f }, { 496, 0.963891f },
    { 504, 0.974450f }, { 508, 0.979010f }, { 509, 0.980095f }, { 510, 0.980730f }, { 511, 0.980730f },
    { 512, 0.0f },
};
} // namespace

TEST (FuzzTransferTable, HoldsEveryFixedPointExactly)
{
    // Exact equality, so the table has to hold these very floats and not values recomputed to
    // within a rounding error.
    for (const Entry e : curvePoints)
        EXPECT_EQ (fuzzTransferTable[e.index], e.value) << "entry " << e.index;
}

TEST (FuzzTransferTable, RisesStrictlyUpToEntry510ThenHoldsAndEndsInZero)
{
    // The last pair compared is 509 and 510; the next pair is equal and would fail a strict test.
    for (int i = 0; i < 510; ++i)
        EXPECT_LT (fuzzTransferTable[i], fuzzTransferTable[i + 1]) << "entries " << i << " and " << i + 1;
    EXPECT_EQ (fuzzTransferTable[510], fuzzTransferTable[511]);
    EXPECT_EQ (fuzzTransferTable[512], 0.0f);
}

TEST (FuzzTransferTable, FilledStretchesFollowTheCurveWithoutKinks)
{
    // Between fixed points the step from one entry to the next changes gradually: no filled entry
    // steps more than twice or less than half as far as its neighbour.
    for (int i = 2; i < 250; ++i)
    {
        // This loop reads entries 1 to 250 and stops short of the middle, where the curve does
        // bend sharply: the step into entry 259 is about 0.0065 after one of 0.0013, nearly five
        // times as far.
        const float step = fuzzTransferTable[i] - fuzzTransferTable[i - 1];
        const float next = fuzzTransferTable[i + 1] - fuzzTransferTable[i];
        EXPECT_LT (next, 2.0f * step) << "entry " << i;
        EXPECT_GT (next, 0.5f * step) << "entry " << i;
    }
    // Starts past that bend and reads entries 262 to 509. Going on to entry 511 would fail,
    // because the step from 510 to 511 is zero and so less than half the one before.
    for (int i = 263; i < 509; ++i)
    {
        const float step = fuzzTransferTable[i] - fuzzTransferTable[i - 1];
        const float next = fuzzTransferTable[i + 1] - fuzzTransferTable[i];
        EXPECT_LT (next, 2.0f * step) << "entry " << i;
        EXPECT_GT (next, 0.5f * step) << "entry " << i;
    }
}
