/*
 * Builds lookup tables for a range of curve kinds and compares stored entries and blended readings
 * with values worked out by hand. The tests get their tables from makeTable, except the one that
 * skips allocation on purpose. A table counts 1024 points and holds one guard entry after them;
 * lookup maps a position from 0 to 1 onto indices 0 to 1023 and blends the two neighbours. The
 * static logPosition goes the other way, from a value to its position on an exponential curve.
 */
#include "core/TaperTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TaperTable makeTable (int kind, float a, float b)
{
    TaperTable table;
    // This has to come before fill, which does nothing on a table without values and would leave
    // lookup reading 0.
    table.allocate();
    table.fill (kind, a, b);
    return table;
}

float db (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}
} // namespace

TEST (TaperTable, ExponentialTableRunsFromLowToHighEnd)
{
    const auto table = makeTable (TaperTable::exponential, 40.0f, 20000.0f);
    ASSERT_EQ (table.count, 1024);
    EXPECT_FLOAT_EQ (table.values[0], 40.0f);
    EXPECT_FLOAT_EQ (table.values[1023], 20000.0f);
    EXPECT_EQ (table.lookup (0.0f), table.values[0]);
    EXPECT_EQ (table.lookup (1.0f), table.values[1023]);
    EXPECT_NEAR (table.lookup (0.25f), 189.15f, 0.005f);
    EXPECT_NEAR (table.lookup (0.5f), 894.43f, 0.005f);
    // 0.5 * 1023 = 511.5, so the reading is the plain mean of entries 511 and 512. It lies close
    // to sqrt (40 * 20000) = 894.43, the geometric middle of the range.
    EXPECT_FLOAT_EQ (table.lookup (0.5f), 0.5f * (table.values[511] + table.values[512]));
}

TEST (TaperTable, DecibelTableStartsWithSilence)
{
    const auto gain = makeTable (TaperTable::decibelGain, -80.0f, 12.0f);
    // -80 dB would be a gain of 0.0001, yet the first entry is exactly 0 so that the bottom of the
    // range mutes fully. The curve proper begins at entry 1, one step of 92 / 1023 dB above the
    // low end.
    EXPECT_EQ (gain.values[0], 0.0f);
    EXPECT_EQ (gain.lookup (0.0f), 0.0f);
    EXPECT_NEAR (gain.values[1], 0.00010104f, 1e-8f);
    EXPECT_NEAR (gain.values[1], db (-80.0f + 92.0f / 1023.0f), 1e-9f);
    EXPECT_NEAR (gain.values[1023], 3.9810710f, 1e-6f);
    // 0 dB falls at index 889.57, between two entries. The straight line between them runs
    // slightly above the convex curve, hence 1.0000125 and not 1.
    EXPECT_NEAR (gain.lookup (80.0f / 92.0f), 1.0000125f, 1e-6f);

    const auto amount = makeTable (TaperTable::decibelGain, -100.0f, 6.0f);
    EXPECT_NEAR (amount.values[1], 0.0000101f, 5e-8f);
}

TEST (TaperTable, GuardEntryRepeatsTheLastPointForEveryKind)
{
    for (const int kind : { 800, 801, 810, 812, 820, 821, 830, 840, 842, 843, 845, 999 })
    {
        const auto table = makeTable (kind, 2.0f, 30.0f);
        // The entry after the last counted point equals it, so a blend that starts at index 1023
        // has a valid right neighbour that cannot change the result. Kinds that leave the table at
        // zero keep the rule too.
        EXPECT_EQ (table.values[1024], table.values[1023]) << "kind " << kind;
    }
}

TEST (TaperTable, UnknownKindLeavesZeros)
{
    const auto table = makeTable (801, 40.0f, 20000.0f);
    for (int i = 0; i <= 1024; ++i)
        ASSERT_EQ (table.values[i], 0.0f) << "entry " << i;
}

TEST (TaperTable, TableWithoutValuesIgnoresFillAndReadsZero)
{
    TaperTable table;
    // Without allocation the pointer is null and the count 0, so fill and lookup must both return
    // before they touch an entry.
    table.fill (TaperTable::exponential, 40.0f, 20000.0f);
    EXPECT_EQ (table.values, nullptr);
    EXPECT_EQ (table.count, 0);
    EXPECT_EQ (table.lookup (0.5f), 0.0f);
}

TEST (TaperTable, PositionsOutsideTheCurveReadItsEnds)
{
    const auto table = makeTable (TaperTable::exponential, 40.0f, 20000.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ (table.lookup (-0.5f), 40.0f);
    EXPECT_EQ (table.lookup (-infinity), 40.0f);
    // NaN fails ordered comparisons, so the limiting of the position has to be written in a way
    // that sends it to the low end.
    EXPECT_EQ (table.lookup (nan), 40.0f);
    EXPECT_EQ (table.lookup (1.5f), table.values[1023]);
    EXPECT_EQ (table.lookup (infinity), table.values[1023]);
    // Converting a float this large to int is undefined, so the position must be limited before it
    // becomes an index.
    EXPECT_EQ (table.lookup (1.0e30f), table.values[1023]);
}

TEST (TaperTable, CurveShapesOfTheOtherKinds)
{
    struct Case
    {
        int kind;
        float a, b, position, expected;
    };
    // The logarithmic rows fit log10 (0.1 + 0.9 * position) + 1, scaled by b: position 0.5 with b
    // = 1 gives log10 (0.55) + 1 = 0.7404. With b = 0 the curve still ends at 1, as it does for b
    // = 1.
    const Case cases[] {
        { TaperTable::logarithmic, 0.0f, 5.0f, 0.0f, 0.0f },
        { TaperTable::logarithmic, 0.0f, 5.0f, 1.0f, 5.0f },
        { TaperTable::logarithmic, 0.0f, 0.0f, 1.0f, 1.0f },
        { TaperTable::logarithmic, 0.0f, 1.0f, 0.5f, (float) (std::log10 (0.55) + 1.0) },
        { TaperTable::equalPowerFall, 0.0f, 0.0f, 0.0f, 1.0f },
        { TaperTable::equalPowerFall, 0.0f, 0.0f, 0.5f, 0.70710678f },
        { TaperTable::equalPowerFall, 0.0f, 0.0f, 1.0f, 0.0f },
        { TaperTable::equalPowerRise, 0.0f, 0.0f, 0.0f, 0.0f },
        { TaperTable::equalPowerRise, 0.0f, 0.0f, 1.0f, 1.0f },
        { TaperTable::decibelScaledRise, 6.0f, 10.0f, 0.0f, 0.0f },
        { TaperTable::decibelScaledRise, 6.0f, 10.0f, 1.0f, 1.0f },
        { TaperTable::sCurve, 0.0f, 0.0f, 0.0f, -1.0f },
        { TaperTable::sCurve, 0.0f, 0.0f, 1.0f, 1.0f },
        { TaperTable::quarterSine, 0.0f, 0.0f, 0.0f, 0.0f },
        { TaperTable::quarterSine, 0.0f, 0.0f, 1.0f, 1.0f },
        { TaperTable::quarterCosine, 0.0f, 0.0f, 0.0f, 1.0f },
        { TaperTable::quarterCosine, 0.0f, 0.0f, 1.0f, 0.0f },
        { TaperTable::squaredQuarterSine, 0.0f, 0.0f, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (makeTable (c.kind, c.a, c.b).lookup (c.position), c.expected, 1e-5f)
            << "kind " << c.kind << " at " << c.position;
}

TEST (TaperTable, MidpointsOfSymmetricCurves)
{
    // Entries 511 and 512 sit symmetrically around the middle, so these curves meet their
    // midpoint value there.
    EXPECT_NEAR (makeTable (TaperTable::sCurve, 0.0f, 0.0f).lookup (0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR (makeTable (TaperTable::squaredQuarterSine, 0.0f, 0.0f).lookup (0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR (makeTable (TaperTable::equalPowerRise, 0.0f, 0.0f).lookup (0.5f), 0.70710678f, 1e-6f);
}

TEST (TaperTable, DecibelScaledRiseSpansTheGivenDecibels)
{
    // 6 * 10 = a 60 dB span: -30 dB sits halfway up, -60 dB and below at the floor.
    const auto table = makeTable (TaperTable::decibelScaledRise, 6.0f, 10.0f);
    const float minus30dB = 1.0f / std::sqrt (1000.0f);
    EXPECT_NEAR (table.lookup (minus30dB), 0.5f, 2e-3f);
    // 0.0005 * 1023 = 0.51 lies between entries 0 and 1. Entry 1 stands for 1 / 1023, about -60.2
    // dB, so both neighbours are at the floor and the blend is exactly 0.
    EXPECT_EQ (table.lookup (0.0005f), 0.0f);
}

TEST (TaperTable, LogPositionFindsTheValueOnAnExponentialTable)
{
    EXPECT_FLOAT_EQ (TaperTable::logPosition (5500.0f, 1000.0f, 10000.0f), 0.7403627f);
    // Only the ratios count: log (5.5) / log (10) is the same for both ranges.
    EXPECT_FLOAT_EQ (TaperTable::logPosition (550.0f, 100.0f, 1000.0f), 0.7403627f);

    const auto table = makeTable (TaperTable::exponential, 1000.0f, 10000.0f);
    // The blend between two entries of a convex curve reads a few thousandths high, so the round
    // trip gives 5500.004.
    EXPECT_NEAR (table.lookup (TaperTable::logPosition (5500.0f, 1000.0f, 10000.0f)), 5500.004f, 0.002f);
}
