/*
 * Checks that a stereo crossover working on both channels at once gives the same bits as two
 * crossovers per channel run one after the other. The per-channel result is the reference; the
 * stereo filter is then run sample by sample and again in blocks of varying length. Both sides
 * build their own change schedule from the same case, so they receive the same rates and split
 * frequencies before the same samples. This holds only while the schedule is applied in sample
 * order and its random draws are made in the same order on both sides.
 */
#include "dsp/filters/vnsp_filter_crossover.h"
#include "dsp/filters/vnsp_filter_crossover_stereo.h"
#include "lane_test_signals.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // Receives the part above the low split, which is all that the second crossover sees; the
        // mid band is therefore the low part of that remainder.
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
    // The flag is tested first, so ordinary cases use up no extra random number; extreme ones take
    // a special value about one time in four.
    if (extreme && random() % 4 == 0)
    {
        const float extremes[] = { 0.0f, 30000.0f, 96000.0f, std::numeric_limits<float>::quiet_NaN() };
        return extremes[random() % 4];
    }
    return std::uniform_real_distribution<float> (20.0f, 20000.0f) (random);
}

// The frequency and rate changes of a case, applied before the sample they are drawn for; the same
// draws for both sides.
class ChangeSchedule
{
public:
    explicit ChangeSchedule (const CrossoverCase& c) : c (c) {}

    // Draws nothing and is const, so it can look ahead any number of times without shifting the
    // values that applyBefore will draw.
    bool changesBefore (int n) const
    {
        // Frequencies change at multiples of their period, sample 0 included, and rates at the
        // last sample of theirs. With periods 32 and 4001, both fall due before sample 4000, since
        // 4000 = 125 x 32.
        return (c.ratePeriod > 0 && n % c.ratePeriod == c.ratePeriod - 1) || (c.frequencyPeriod > 0 && n % c.frequencyPeriod == 0);
    }

    template <typename SetRate, typename SetFrequencies>
    void applyBefore (int n, SetRate&& setRate, SetFrequencies&& setFrequencies)
    {
        const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 22050.0f };
        // When both changes fall on one sample, the rate is drawn and set before the frequencies;
        // swapping them would alter the whole sequence that follows.
        if (c.ratePeriod > 0 && n % c.ratePeriod == c.ratePeriod - 1)
            setRate (rates[random() % 4]);
        if (c.frequencyPeriod > 0 && n % c.frequencyPeriod == 0)
        {
            // Drawn in a statement of its own because the evaluation order of function arguments
            // is unspecified: two draws inside one call could swap low and high.
            const float lowHz = drawFrequency (random, c.extremeFrequencies);
            setFrequencies (lowHz, drawFrequency (random, c.extremeFrequencies));
        }
    }

private:
    CrossoverCase c;
    // The fixed seed makes every schedule built for a case repeat the same draws.
    std::mt19937 random { 5 };
};

struct BandSignals
{
    std::vector<float> low[2], mid[2], high[2];

    explicit BandSignals (int length)
    {
        for (int channel : { 0, 1 })
            low[channel] = mid[channel] = high[channel] = std::vector<float> ((size_t) length);
    }
};

BandSignals splitPerChannel (const CrossoverCase& c, const std::vector<float>& left, const std::vector<float>& right)
{
    const int length = (int) left.size();
    BandSignals out (length);
    ChannelCrossovers channels[2];
    auto setRate = [&] (float rate) {
        for (auto& channel : channels)
        {
            channel.low.setSampleRate (rate);
            channel.high.setSampleRate (rate);
        }
    };
    auto setFrequencies = [&] (float lowHz, float highHz) {
        for (auto& channel : channels)
        {
            channel.low.setFrequency (lowHz);
            channel.high.setFrequency (highHz);
        }
    };
    // These values hold until the first change. A case with both periods at 0 keeps them for the
    // whole signal.
    setRate (48000.0f);
    setFrequencies (100.0f, 4000.0f);
    ChangeSchedule schedule (c);
    for (int n = 0; n < length; ++n)
    {
        schedule.applyBefore (n, setRate, setFrequencies);
        const float inputs[2] = { left[(size_t) n], right[(size_t) n] };
        for (int channel : { 0, 1 })
            channels[channel].split (inputs[channel], out.low[channel][(size_t) n], out.mid[channel][(size_t) n],
                                     out.high[channel][(size_t) n]);
    }
    return out;
}

// Through split alone, or through splitBlock in blocks of 1 to 32 samples that end where a change is due.
BandSignals splitInLanes (const CrossoverCase& c, const std::vector<float>& left, const std::vector<float>& right,
                          bool inBlocks)
{
    const int length = (int) left.size();
    BandSignals out (length);
    vnsp_filter_crossover_stereo lanes;
    auto setRate = [&] (float rate) { lanes.setSampleRate (rate); };
    auto setFrequencies = [&] (float lowHz, float highHz) {
        lanes.setLowFrequency (lowHz);
        lanes.setHighFrequency (highHz);
    };
    setRate (48000.0f);
    setFrequencies (100.0f, 4000.0f);
    ChangeSchedule schedule (c);
    // Block lengths come from a separate generator, so cutting the signal into blocks doesn't
    // disturb the draws of the schedule.
    std::mt19937 blockLengths (17);
    for (int n = 0; n < length;)
    {
        // In block mode this is reached only at block starts, which is why the loop below has to
        // end a block just before any sample with a change due.
        schedule.applyBefore (n, setRate, setFrequencies);
        if (! inBlocks)
        {
            vnsp_filter_crossover_stereo::Bands bands {};
            lanes.split (left[(size_t) n], right[(size_t) n], bands);
            for (int channel : { 0, 1 })
            {
                out.low[channel][(size_t) n] = bands.low[channel];
                out.mid[channel][(size_t) n] = bands.mid[channel];
                out.high[channel][(size_t) n] = bands.high[channel];
            }
            ++n;
            continue;
        }
        // Gives 1 to 32 samples, cut to what is left so that the last block stays inside the
        // vectors.
        const int longest = std::min (1 + (int) (blockLengths() % 32), length - n);
        int count = 1;
        // From n = 20 with a frequency period of 32, the count stops at 12: samples 20 to 31 form
        // the block and sample 32 begins the next one with its new frequencies.
        while (count < longest && ! schedule.changesBefore (n + count))
            ++count;
        // Each block writes straight to its own place in the full-length bands, so nothing is
        // copied afterwards.
        float* const low[2] = { &out.low[0][(size_t) n], &out.low[1][(size_t) n] };
        float* const mid[2] = { &out.mid[0][(size_t) n], &out.mid[1][(size_t) n] };
        float* const high[2] = { &out.high[0][(size_t) n], &out.high[1][(size_t) n] };
        lanes.splitBlock (&left[(size_t) n], &right[(size_t) n], count, low, mid, high);
        n += count;
    }
    return out;
}

void expectSameBits (const std::vector<float>& expected, const std::vector<float>& actual, const char* what, int channel)
{
    // A failed assertion leaves just this function, at the first differing sample; the caller
    // still goes on to the other bands and channel.
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_TRUE (sameBits (expected[n], actual[n])) << what << ", channel " << channel << ", sample " << n;
}
} // namespace

TEST_P (CrossoverLanes, BandsMatchThePerChannelCrossoversBitForBit)
{
    const auto c = GetParam();
    const int length = 200000;
    const auto left = lane_test::makeSignal (c.signal, length, 11);
    const auto right = lane_test::makeSignal (c.signal, length, 23);
    const auto expected = splitPerChannel (c, left, right);

    // The reference is computed once, while each mode starts from a newly built stereo filter.
    for (bool inBlocks : { false, true })
    {
        SCOPED_TRACE (inBlocks ? "splitBlock" : "split");
        const auto actual = splitInLanes (c, left, right, inBlocks);
        for (int channel : { 0, 1 })
        {
            expectSameBits (expected.low[channel], actual.low[channel], "low", channel);
            expectSameBits (expected.mid[channel], actual.mid[channel], "mid", channel);
            expectSameBits (expected.high[channel], actual.high[channel], "high", channel);
        }
    }
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must differ from the others.
INSTANTIATE_TEST_SUITE_P (
    LongSignals, CrossoverLanes,
    ::testing::Values (CrossoverCase { "uniformFixedSplits", Signal::uniform, 0, false, 0 },
                       CrossoverCase { "uniformGlidingSplits", Signal::uniform, 32, false, 0 },
                       CrossoverCase { "wideRange", Signal::wideRange, 32, false, 0 },
                       CrossoverCase { "specialValues", Signal::specialValues, 32, true, 4001 },
                       CrossoverCase { "silence", Signal::silence, 32, true, 0 },
                       CrossoverCase { "rateChanges", Signal::uniform, 32, false, 9001 }),
    [] (const auto& info) { return std::string (info.param.name); });
