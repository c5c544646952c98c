/*
 * Feeds two channels of seeded random samples through a pair of ladder filters twice and demands
 * identical bits. The reference run calls both filters for each sample; the lane run builds a pair
 * object over them for each short block, processes the block and calls store(). Both runs draw
 * settings from generators with the same seed, so they see the same changes at the same samples.
 * Blocks end wherever the settings change, because the filters may only be touched while no pair
 * is at work on them.
 */
#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_filter_moog_pair.h"
#include "lane_test_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <type_traits>
#include <vector>

using lane_test::sameBits;
using lane_test::Signal;

namespace
{
struct LadderCase
{
    const char* name;
    Signal signal;
    // Frequency and resonance drawn anew every this many samples, each channel its own.
    int settingsPeriod;
    // Also resonances far beyond the knob's range, frequencies beyond Nyquist and resets, which
    // clear what NaN and infinities left in the histories.
    bool extremeSettings;
};

// A left and a right filter as the processor holds them, driven through process or their pair class.
template <typename Filter>
struct FilterPair
{
    // Declared before the filters because members are built in declaration order and makeFilter()
    // hands this context to the filterpods.
    vnsp_context context;
    Filter filters[2];

    FilterPair() : filters { makeFilter(), makeFilter() } {}

    Filter makeFilter()
    {
        if constexpr (std::is_same_v<Filter, vnsp_filterpod>)
            return Filter (context);
        else
            return Filter();
    }

    // The processor calls the right filter first.
    void processEach (float inLeft, float inRight, float& outLeft, float& outRight)
    {
        outRight = filters[1].process (inRight);
        outLeft = filters[0].process (inLeft);
    }
};

template <typename Filter>
class SettingsDraw
{
public:
    explicit SettingsDraw (const LadderCase& c) : c (c) {}

    void applyBefore (int n, FilterPair<Filter>& pair)
    {
        // Returns before drawing a number. The lane run calls this at each block start, also
        // between changes, and a draw there would put its settings out of step with the reference
        // run.
        if (n % c.settingsPeriod != 0)
            return;
        for (auto& filter : pair.filters)
        {
            const bool extreme = c.extremeSettings && random() % 4 == 0;
            filter.setResonanceNormalised (extreme ? 40.0f : std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
            filter.setFrequency (extreme ? 50000.0f : std::uniform_real_distribution<float> (20.0f, 20000.0f) (random));
            if (c.extremeSettings && random() % 8 == 0)
                filter.reset();
        }
    }

private:
    LadderCase c;
    std::mt19937 random { 3 };
};

template <typename Filter>
using PairOf = std::conditional_t<std::is_same_v<Filter, vnsp_filterpod>, vnsp_filterpod_pair, vnsp_filter_vn_moog_pair>;

template <typename Filter>
void expectPairMatchesEachFilter (const LadderCase& c)
{
    const int length = 100000;
    // Different seeds per channel, so that swapped lanes show up in all signals but silence.
    const auto left = lane_test::makeSignal (c.signal, length, 7);
    const auto right = lane_test::makeSignal (c.signal, length, 9);

    FilterPair<Filter> reference;
    std::vector<float> expected[2] = { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    SettingsDraw<Filter> referenceSettings (c);
    for (int n = 0; n < length; ++n)
    {
        referenceSettings.applyBefore (n, reference);
        reference.processEach (left[(size_t) n], right[(size_t) n], expected[0][(size_t) n], expected[1][(size_t) n]);
    }

    FilterPair<Filter> lanes;
    std::vector<float> actual[2] = { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    SettingsDraw<Filter> laneSettings (c);
    // A generator of its own, so that drawing block lengths leaves the settings sequence alone.
    std::mt19937 blockLengths (21);
    for (int n = 0; n < length;)
    {
        laneSettings.applyBefore (n, lanes);
        // With a period of 32 and n = 70 this is 32 - 6 = 26, so the block can reach sample 96 at
        // most, where new settings fall due.
        const int untilChange = c.settingsPeriod - n % c.settingsPeriod;
        const int count = std::min ({ 1 + (int) (blockLengths() % 32), untilChange, length - n });
        PairOf<Filter> pair (lanes.filters[0], lanes.filters[1]);
        // Advances the outer loop's n, which has no increment of its own.
        for (const int end = n + count; n < end; ++n)
            pair.process (left[(size_t) n], right[(size_t) n], actual[0][(size_t) n], actual[1][(size_t) n]);
        // Must come before the next applyBefore and the next pair, which work on the filters
        // themselves.
        pair.store();
    }

    for (int channel : { 0, 1 })
        for (size_t n = 0; n < (size_t) length; ++n)
            ASSERT_TRUE (sameBits (expected[channel][n], actual[channel][n])) << "channel " << channel << ", sample " << n;
    // Only the filterpods are built with the context; for the other filter both sides keep their
    // starting value.
    EXPECT_TRUE (sameBits (reference.context.ladderOffset, lanes.context.ladderOffset));
}

const LadderCase ladderCases[] = {
    { "uniform", Signal::uniform, 32, false },
    { "wideRange", Signal::wideRange, 32, false },
    { "specialValues", Signal::specialValues, 32, true },
    { "silence", Signal::silence, 500, false },
    { "extremeSettings", Signal::uniform, 32, true },
};
} // namespace

class LadderPairLanes : public ::testing::TestWithParam<LadderCase>
{
};

TEST_P (LadderPairLanes, FourPoleLadderPairMatchesEachLadderBitForBit)
{
    expectPairMatchesEachFilter<vnsp_filter_vn_moog> (GetParam());
}

TEST_P (LadderPairLanes, FilterpodPairMatchesEachFilterpodBitForBit)
{
    expectPairMatchesEachFilter<vnsp_filterpod> (GetParam());
}

INSTANTIATE_TEST_SUITE_P (LongSignals, LadderPairLanes, ::testing::ValuesIn (ladderCases),
                          [] (const auto& info) { return std::string (info.param.name); });
