/*
 * Feeds the same two-channel signal, sample by sample, through one stereo crossover and through a
 * separate pair of crossovers for each channel, and requires the low, mid and high outputs to
 * agree bit for bit. Sample rates and split frequencies reach both sides through the same two
 * lambdas, so both get identical settings in identical order. Each case picks a signal and how
 * often these settings change while the filters are running. The settings are drawn from a
 * generator with a fixed seed, so a run can be repeated.
 */
#include "dsp/vnsp_filter_crossover.h"
#include "dsp/vnsp_filter_crossover_stereo.h"
#include "lane_test_signals.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using lane_test::sameBits;
using lane_test::Signal;

namespace
{
// The split as the processor ran it per channel: LO crossover, then the HI crossover on its high part.
struct ChannelCrossovers
{
    vnsp_filter_crossover_lr_4 low, high;

    void split (float x, float& lowBand, float& midBand, float& highBand)
    {
        // low.split fills upper before high.split reads it, so the two calls cannot be swapped.
        float upper = 0.0f;
        lowBand = low.split (x, &upper);
        midBand = high.split (upper, &highBand);
    }
};

struct CrossoverCase
{
    const char* name;
    Signal signal;
    // Split frequencies drawn anew every this many samples; 0 keeps 100 Hz and 4 kHz.
    int frequencyPeriod;
    // Also beyond Nyquist, at 0 Hz and NaN.
    bool extremeFrequencies;
    // The sample rate changes every this many samples; 0 keeps 48 kHz.
    int ratePeriod;
};

class CrossoverLanes : public ::testing::TestWithParam<CrossoverCase>
{
};

float drawFrequency (std::mt19937& random, bool extreme)
{
    // The generator is asked for this one-in-four choice only when extreme is set, so cases with
    // and without it see different frequency sequences from the same seed.
    if (extreme && random() % 4 == 0)
    {
        const float extremes[] = { 0.0f, 30000.0f, 96000.0f, std::numeric_limits<float>::quiet_NaN() };
        return extremes[random() % 4];
    }
    return std::uniform_real_distribution<float> (20.0f, 20000.0f) (random);
}
} // namespace

TEST_P (CrossoverLanes, BandsMatchThePerChannelCrossoversBitForBit)
{
    const auto c = GetParam();
    const int length = 200000;
    const auto left = lane_test::makeSignal (c.signal, length, 11);
    const auto right = lane_test::makeSignal (c.signal, length, 23);

    ChannelCrossovers reference[2];
    vnsp_filter_crossover_stereo lanes;
    auto setRate = [&] (float rate) {
        for (auto& channel : reference)
        {
            channel.low.setSampleRate (rate);
            channel.high.setSampleRate (rate);
        }
        lanes.setSampleRate (rate);
    };
    auto setFrequencies = [&] (float lowHz, float highHz) {
        for (auto& channel : reference)
        {
            channel.low.setFrequency (lowHz);
            channel.high.setFrequency (highHz);
        }
        lanes.setLowFrequency (lowHz);
        lanes.setHighFrequency (highHz);
    };
    setRate (48000.0f);
    setFrequencies (100.0f, 4000.0f);

    std::mt19937 random (5);
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 22050.0f };
    for (int n = 0; n < length; ++n)
    {
        // A new rate comes without new frequencies, so both sides must carry the old ones over
        // alike. With periods 9001 and 32, the rate first changes at sample 9000 and the next
        // frequencies arrive at 9024.
        if (c.ratePeriod > 0 && n % c.ratePeriod == c.ratePeriod - 1)
            setRate (rates[random() % 4]);
        // This is true at sample 0, so a gliding case replaces 100 Hz and 4 kHz before any audio.
        // The two draws are independent, and the low split may lie above the high one.
        if (c.frequencyPeriod > 0 && n % c.frequencyPeriod == 0)
            setFrequencies (drawFrequency (random, c.extremeFrequencies), drawFrequency (random, c.extremeFrequencies));

        vnsp_filter_crossover_stereo::Bands bands {};
        lanes.split (left[(size_t) n], right[(size_t) n], bands);
        const float inputs[2] = { left[(size_t) n], right[(size_t) n] };
        for (int channel : { 0, 1 })
        {
            float low = 0.0f, mid = 0.0f, high = 0.0f;
            reference[channel].split (inputs[channel], low, mid, high);
            // ASSERT ends the test at the first difference: the filters carry state, so one
            // deviation could otherwise repeat over the remaining samples.
            ASSERT_TRUE (sameBits (low, bands.low[channel])) << "low, channel " << channel << ", sample " << n;
            ASSERT_TRUE (sameBits (mid, bands.mid[channel])) << "mid, channel " << channel << ", sample " << n;
            ASSERT_TRUE (sameBits (high, bands.high[channel])) << "high, channel " << channel << ", sample " << n;
        }
    }
    EXPECT_EQ (lanes.getLowFrequency(), reference[0].low.getFrequency());
    EXPECT_EQ (lanes.getHighFrequency(), reference[0].high.getFrequency());
}

INSTANTIATE_TEST_SUITE_P (
    LongSignals, CrossoverLanes,
    ::testing::Values (CrossoverCase { "uniformFixedSplits", Signal::uniform, 0, false, 0 },
                       CrossoverCase { "uniformGlidingSplits", Signal::uniform, 32, false, 0 },
                       CrossoverCase { "wideRange", Signal::wideRange, 32, false, 0 },
                       CrossoverCase { "specialValues", Signal::specialValues, 32, true, 4001 },
                       CrossoverCase { "silence", Signal::silence, 32, true, 0 },
                       CrossoverCase { "rateChanges", Signal::uniform, 32, false, 9001 }),
    [] (const auto& info) { return std::string (info.param.name); });
