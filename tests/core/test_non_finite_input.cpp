// One input sample that is NaN, infinite or far beyond any audio level, in the middle of a signal:
// from the next block on the output is finite again and carries the signal as before.

#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>

using namespace processor_test;

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 256;
constexpr int badBlock = 40;
constexpr int numBlocks = 200;

struct Patch
{
    const char* name;
    std::function<void (ZarvelinOruAudioProcessor&)> apply;
};

void PrintTo (const Patch& patch, std::ostream* out) { *out << patch.name; }

void everyBand (ZarvelinOruAudioProcessor& processor, int engine)
{
    for (int band : { P::lowEngine, P::midEngine, P::highEngine })
        setChoice (processor, band, engine);
}

const Patch patches[] = {
    { "Defaults", [] (ZarvelinOruAudioProcessor&) {} },
    { "BusyMultiband", [] (ZarvelinOruAudioProcessor& p) { applyBusyPatch (p, 0); } },
    { "BusySeries", [] (ZarvelinOruAudioProcessor& p) { applyBusyPatch (p, 1); } },
    // Engines with memory on every band, feedback at full level.
    { "OctaverWithFeedback", [] (ZarvelinOruAudioProcessor& p)
      {
          everyBand (p, 9);
          for (int knob : { P::lowKnob1, P::midKnob1, P::highKnob1 })
              p.setParameter (knob, 0.8f);
          setPlain (p, P::feedbackAmount, 6.0f);
          setChoice (p, P::filterType, 7);
          p.setParameter (P::filterResonance, 0.9f);
      } },
    // DEGRADE last in SERIES turns a NaN into a number: the poisoned crossovers before it do not show
    // as a NaN at the output.
    { "SeriesEndingInDegrade", [] (ZarvelinOruAudioProcessor& p)
      {
          setChoice (p, P::mode, 1);
          setChoice (p, P::highEngine, 1);
          setChoice (p, P::midEngine, 13);
          setChoice (p, P::lowEngine, 6);
          p.setParameter (P::midKnob3, 0.9f);
          p.setParameter (P::lowKnob2, 0.3f);
          setChoice (p, P::filterType, 10);
      } },
};

const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3e38f };

const char* const badValueNames[] = { "NaN", "PlusInf", "MinusInf", "Huge" };

double correlation (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = start; i < a.getNumSamples(); ++i)
    {
        const double x = a.getSample (channel, i);
        const double y = b.getSample (channel, i);
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return ab / std::sqrt (aa * bb);
}

juce::AudioBuffer<float> render (const Patch& patch, int badSample, float badValue)
{
    ZarvelinOruAudioProcessor processor;
    prepare (processor, 2, 2, rate, blockSize);
    patch.apply (processor);
    auto audio = testSignal (2, blockSize * numBlocks, rate);
    if (badSample >= 0)
        audio.setSample (0, badSample, badValue);
    processInBlocks (processor, audio, { blockSize });
    return audio;
}
} // namespace

class BadInputSample : public ::testing::TestWithParam<std::tuple<Patch, int>>
{
};

TEST_P (BadInputSample, OutputIsFiniteFromTheNextBlockAndKeepsItsLevel)
{
    const auto& [patch, valueIndex] = GetParam();
    const int badSample = badBlock * blockSize + blockSize / 2;
    const auto hit = render (patch, badSample, badValues[valueIndex]);
    const auto clean = render (patch, -1, 0.0f);

    const int nextBlock = (badBlock + 1) * blockSize;
    for (int c = 0; c < 2; ++c)
        for (int i = nextBlock; i < hit.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (hit.getSample (c, i))) << "channel " << c << " sample " << i;

    // The last half second, long after the bad sample: the instance sounds like one that never saw it,
    // as loud and with the same waveform (engines with memory may have recorded other passages).
    const int tail = hit.getNumSamples() - (int) (rate * 0.5);
    for (int c = 0; c < 2; ++c)
    {
        const float level = rmsOf (hit, c, tail);
        const float cleanLevel = rmsOf (clean, c, tail);
        EXPECT_GT (level, 0.5f * cleanLevel) << "channel " << c;
        EXPECT_LT (level, 2.0f * cleanLevel) << "channel " << c;
        EXPECT_GT (correlation (hit, clean, c, tail), 0.9) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P (PatchesAndValues, BadInputSample,
                          ::testing::Combine (::testing::ValuesIn (patches), ::testing::Range (0, 4)),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "_"
                                     + badValueNames[std::get<1> (info.param)];
                          });

// Every object the chain runs is linear with the default settings, so once the state the bad sample
// left is cleared the output comes back to that of an instance that never saw it.
TEST (BadInputSample, DefaultChainReturnsToTheUndisturbedOutput)
{
    for (int valueIndex = 0; valueIndex < 4; ++valueIndex)
    {
        const auto hit = render (patches[0], badBlock * blockSize + 7, badValues[valueIndex]);
        const auto clean = render (patches[0], -1, 0.0f);
        const int tail = hit.getNumSamples() - (int) (rate * 0.5);
        for (int c = 0; c < 2; ++c)
            for (int i = tail; i < hit.getNumSamples(); ++i)
                ASSERT_NEAR (hit.getSample (c, i), clean.getSample (c, i), 1e-4f)
                    << badValueNames[valueIndex] << " channel " << c << " sample " << i;
    }
}

// The meters the editor reads forget the bad sample with the chain.
TEST (BadInputSample, MetersAreFiniteFromTheNextBlock)
{
    for (float bad : badValues)
    {
        ZarvelinOruAudioProcessor processor;
        prepare (processor, 2, 2, rate, blockSize);
        auto block = testSignal (2, blockSize, rate);
        block.setSample (0, 100, bad);
        block.setSample (1, blockSize - 1, bad);
        process (processor, block);
        auto next = testSignal (2, blockSize, rate);
        process (processor, next);

        const auto m = readMeters (processor);
        for (float reading : { m.high, m.mid, m.low, m.inputLeft, m.inputRight, m.outputLeft, m.outputRight,
                               m.gainReduction })
            EXPECT_TRUE (std::isfinite (reading)) << bad;
    }
}

// A wet signal that is NaN reaches neither the output nor, through the feedback, the next samples:
// with MIX at 50 % the samples after the bad one carry their dry half.
TEST (BadInputSample, SamplesAfterTheBadOneInItsBlockAreFinite)
{
    ZarvelinOruAudioProcessor processor;
    prepare (processor, 2, 2, rate, blockSize);
    processor.setParameter (P::mix, 0.5f);
    setPlain (processor, P::feedbackAmount, 0.0f);
    settle (processor, 2, rate, 1.0);

    auto block = testSignal (2, blockSize, rate);
    block.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    block.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());
    process (processor, block);
    for (int c = 0; c < 2; ++c)
        for (int i = 11; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i))) << "channel " << c << " sample " << i;
}
