#include "processor_test_support.h"

#include <gtest/gtest.h>

using namespace processor_test;

namespace
{
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (c, i) != b.getSample (c, i))
                return false;
    return true;
}
} // namespace

class BlockSizeIndependence : public ::testing::TestWithParam<int>
{
};

TEST_P (BlockSizeIndependence, BlocksOfAnySizeGiveTheOutputOfOneBlock)
{
    const double rate = 44100.0;
    const int length = 6600;
    ZarvelinOruAudioProcessor whole, pieces;
    for (auto* processor : { &whole, &pieces })
    {
        ASSERT_TRUE (prepare (*processor, 2, 2, rate));
        applyBusyPatch (*processor, GetParam());
    }

    auto one = testSignal (2, length, rate, 0.9f);
    auto many = one;
    process (whole, one);
    processInBlocks (pieces, many, { 1, 31, 33, 100 });
    EXPECT_TRUE (identical (one, many));
    EXPECT_GT (one.getMagnitude (0, length), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Modes, BlockSizeIndependence, ::testing::Values (0, 1),
                          [] (const auto& test) { return test.param == 0 ? "Multiband" : "Series"; });

TEST (SignalChain, ZeroSampleBlockLeavesTheControlPeriodAlone)
{
    const double rate = 44100.0;
    ZarvelinOruAudioProcessor withEmptyBlock, reference;
    for (auto* processor : { &withEmptyBlock, &reference })
    {
        ASSERT_TRUE (prepare (*processor, 2, 2, rate));
        applyBusyPatch (*processor, 0);
    }

    auto first = testSignal (2, 40, rate, 0.9f);
    auto firstReference = first;
    process (withEmptyBlock, first);
    process (reference, firstReference);

    setChoice (withEmptyBlock, P::lowEngine, 4);
    juce::AudioBuffer<float> empty (2, 0);
    process (withEmptyBlock, empty);
    setChoice (reference, P::lowEngine, 4);

    auto second = testSignal (2, 200, rate, 0.9f);
    auto secondReference = second;
    process (withEmptyBlock, second);
    process (reference, secondReference);
    EXPECT_TRUE (identical (second, secondReference));
}

TEST (SignalChain, ZeroSampleBlockAdoptsAPendingFilter)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    settle (processor, 2, rate, 0.1);

    // Adopted by the empty block, the "2P LP" starts at 2523 Hz and only then glides down to 107 Hz;
    // adopted by the next block it would start at 107 Hz.
    setPlain (processor, P::filterFrequency, 1000.0f);
    setChoice (processor, P::filterType, 2);
    juce::AudioBuffer<float> empty (2, 0);
    process (processor, empty);
    processor.setParameter (P::filterFrequency, 0.0f);

    auto signal = sine (2, 64, rate, 2523.16, 0.01f);
    const auto input = signal;
    process (processor, signal);
    EXPECT_GT (rmsOf (signal, 0, 16, 48) / rmsOf (input, 0, 16, 48), 0.2f);
}

class DryAtMixZero : public ::testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P (DryAtMixZero, OutputEqualsTheInputExactly)
{
    const auto [inputs, outputs] = GetParam();
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, inputs, outputs, rate));
    applyBusyPatch (processor, 0);
    setPlain (processor, P::inputGain, 6.0f);
    processor.setParameter (P::mix, 0.0f);

    auto signal = testSignal (std::max (inputs, outputs), 4000, rate, 1.4f);
    if (inputs < outputs)
        signal.clear (1, 0, signal.getNumSamples());
    const auto input = signal;
    processInBlocks (processor, signal, { 64, 100 });

    for (int c = 0; c < outputs; ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_EQ (signal.getSample (c, i), input.getSample (inputs == 1 ? 0 : c, i)) << "channel " << c << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Layouts, DryAtMixZero,
                          ::testing::Values (std::pair { 1, 1 }, std::pair { 1, 2 }, std::pair { 2, 2 }),
                          [] (const auto& test) {
                              return std::to_string (test.param.first) + "to" + std::to_string (test.param.second);
                          });

TEST (SignalChain, WetSignalIsClampedBeforeTheMixButTheDryPartIsNot)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    setChoice (processor, P::filterType, 12);
    setPlain (processor, P::outputGain, 6.0f);
    processor.setParameter (P::mix, 0.5f);

    settle (processor, 2, rate, 3.0, 2.0f);
    auto signal = constantSignal (2, 256, 2.0f);
    process (processor, signal);
    for (int c : { 0, 1 })
        EXPECT_NEAR (signal.getSample (c, 255), 0.5f * 2.0f + 0.5f * 1.0f, 1e-5f);
    EXPECT_NEAR (readMeters (processor).outputLeft, 1.5f, 1e-4f);
}

TEST (SignalChain, TheClampedWetSignalIsWhatFeedsBack)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    setChoice (processor, P::filterType, 12);
    setPlain (processor, P::outputGain, 6.0f);   // the wet signal would be about 2 without the clamp
    processor.setParameter (P::feedbackAmount, 1.0f); // +6 dB

    // The envelope settles on |left| + |right| = 1, so the input is 1 x 1.99526 x 1 + 0.5.
    settle (processor, 2, rate, 3.0, 0.5f);
    const auto meters = readMeters (processor);
    EXPECT_NEAR (meters.inputLeft, 1.9952623f + 0.5f, 2e-3f);
    EXPECT_NEAR (meters.inputRight, 1.9952623f + 0.5f, 2e-3f);
    EXPECT_NEAR (meters.outputLeft, 1.0f, 1e-6f);
}

TEST (SignalChain, MultibandMetersCarryTheBandGainsSeriesMetersDoNot)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    setChoice (processor, P::filterType, 12);
    setPlain (processor, P::lowGain, 12.0f);
    setPlain (processor, P::highGain, -80.0f);

    auto signal = sine (2, (int) rate, rate, 100.0, 0.1f);
    processInBlocks (processor, signal, { 256 });
    auto multiband = readMeters (processor);
    EXPECT_NEAR (multiband.low, 0.1f * 3.9810717f, 0.03f); // band level before the gain, times the gain
    EXPECT_EQ (multiband.high, 0.0f);

    setChoice (processor, P::mode, 1);
    signal = sine (2, (int) rate, rate, 100.0, 0.1f);
    processInBlocks (processor, signal, { 256 });
    auto series = readMeters (processor);
    // With THRU engines every engine sees the gain-scaled sum of the bands.
    EXPECT_NEAR (series.high, 0.1f * 3.9810717f, 0.03f);
    EXPECT_EQ (series.mid, series.high);
    EXPECT_EQ (series.low, series.high);
    EXPECT_NEAR (series.inputLeft, 0.1f, 3e-3f);
}

TEST (SignalChain, MonoInputFeedsBothChainsWithTheInputSample)
{
    const double rate = 48000.0;
    ZarvelinOruAudioProcessor mono, stereo;
    ASSERT_TRUE (prepare (mono, 1, 2, rate));
    ASSERT_TRUE (prepare (stereo, 2, 2, rate));
    for (auto* processor : { &mono, &stereo })
    {
        setChoice (*processor, P::filterType, 12);
        processor->setParameter (P::feedbackAmount, 0.97f);
        processor->setParameter (P::mix, 0.5f);
    }

    auto monoSignal = sine (2, 9600, rate, 440.0, 0.3f);
    monoSignal.clear (1, 0, monoSignal.getNumSamples());
    auto stereoSignal = sine (2, 9600, rate, 440.0, 0.3f);
    processInBlocks (mono, monoSignal, { 128 });
    processInBlocks (stereo, stereoSignal, { 128 });
    for (int c : { 0, 1 })
        for (int i = 0; i < 9600; ++i)
            ASSERT_EQ (monoSignal.getSample (c, i), stereoSignal.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (SignalChain, SampleRateChangeReachesEveryObjectBeforeTheNextBlock)
{
    ZarvelinOruAudioProcessor switched, native;
    ASSERT_TRUE (prepare (switched, 2, 2, 44100.0));
    ASSERT_TRUE (prepare (native, 2, 2, 48000.0));
    for (auto* processor : { &switched, &native })
    {
        setChoice (*processor, P::filterType, 2);
        setPlain (*processor, P::filterFrequency, 1000.0f);
        processor->setParameter (P::filterResonance, 0.5f);
        setPlain (*processor, P::lowCrossover, 300.0f);
        setPlain (*processor, P::highCrossover, 2000.0f);
        setChoice (*processor, P::midEngine, 2);
    }
    settle (switched, 2, 44100.0, 1.0);
    settle (native, 2, 48000.0, 1.0);

    ASSERT_TRUE (prepare (switched, 2, 2, 48000.0));
    auto afterSwitch = testSignal (2, 4800, 48000.0, 0.7f);
    auto reference = afterSwitch;
    processInBlocks (switched, afterSwitch, { 256 });
    processInBlocks (native, reference, { 256 });
    for (int c : { 0, 1 })
        for (int i = 0; i < 4800; ++i)
            ASSERT_NEAR (afterSwitch.getSample (c, i), reference.getSample (c, i), 1e-4f) << "channel " << c << " sample " << i;

    // Meter release per 32-sample update at 48 kHz: exp (-1 / (48000 x 0.009375)). At MIX 0 silence
    // in is silence out.
    switched.setParameter (P::mix, 0.0f);
    settle (switched, 2, 48000.0, 0.2, 0.5f);
    const float start = readMeters (switched).outputLeft;
    auto silence = constantSignal (2, 32, 0.0f);
    process (switched, silence);
    const float afterOne = readMeters (switched).outputLeft;
    process (switched, silence);
    const float afterTwo = readMeters (switched).outputLeft;
    EXPECT_GT (start, 0.4f);
    EXPECT_NEAR (afterTwo / afterOne, 0.99778024f, 1e-6f);
}
