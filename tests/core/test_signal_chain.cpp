#include "processor_test_support.h"

#include "dsp/engines/arc_noise_multiply.h"

#include <gtest/gtest.h>

#include <memory>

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

// X NOISE on every band, its knobs zero except the MID band's, which get `midAmount`, 0.3 and 0.6;
// the LOW and HIGH bands switched off, BYPASS filter. An X NOISE engine with AMOUNT 0 passes its
// input unchanged but still draws from the generator that every X NOISE engine of the instance shares.
juce::AudioBuffer<float> runNoiseOnEveryBand (int mode, float midAmount)
{
    const double rate = 44100.0;
    ZarvelinOruAudioProcessor processor;
    prepare (processor, 2, 2, rate);
    setChoice (processor, P::mode, mode);
    for (int engine : { P::lowEngine, P::midEngine, P::highEngine })
        setChoice (processor, engine, 8);
    processor.setParameter (P::midKnob1, midAmount);
    processor.setParameter (P::midKnob2, 0.3f);
    processor.setParameter (P::midKnob3, 0.6f);
    processor.setParameter (P::lowActive, 0.0f);
    processor.setParameter (P::highActive, 0.0f);
    setPlain (processor, P::lowCrossover, 100.0f);
    setPlain (processor, P::highCrossover, 10000.0f);
    setChoice (processor, P::filterType, P::bypass);

    // Two seconds, so that the MIX glide from 0 has come to an end.
    auto signal = sine (2, 88200, rate, 1000.0, 0.1f);
    processInBlocks (processor, signal, { 512 });
    return signal;
}

// Draws per sample and the position of the left and the right MID engine among them.
struct NoiseDrawOrder
{
    int mode;
    const char* name;
    int leftMidDraw;
    int rightMidDraw;
};
} // namespace

class EngineCallOrder : public ::testing::TestWithParam<NoiseDrawOrder>
{
};

// MULTIBAND calls the engines left MID, LOW, HIGH, then right MID, LOW, HIGH; SERIES calls right
// HIGH, right MID, left HIGH, left MID, right LOW, left LOW. With the shared noise generator the
// order decides which draw each engine gets: the MID engines' noise factor, the output with the
// MID AMOUNT at 1 over the output with it at 0, must match a lone engine that gets those draws.
TEST_P (EngineCallOrder, EnginesDrawTheSharedNoiseInChainOrder)
{
    const auto order = GetParam();
    const auto noisy = runNoiseOnEveryBand (order.mode, 1.0f);
    const auto clean = runNoiseOnEveryBand (order.mode, 0.0f);

    vnsp_context context;
    std::unique_ptr<arcNoiseMultiply> engines[6];
    for (auto& engine : engines)
        engine = std::make_unique<arcNoiseMultiply> (context);
    for (int channel : { 0, 1 })
    {
        auto& mid = *engines[channel == 0 ? order.leftMidDraw : order.rightMidDraw];
        mid.setParameter (0, 1.0f);
        mid.setParameter (1, 0.3f);
        mid.setParameter (2, 0.6f);
    }

    int compared = 0;
    for (int i = 0; i < noisy.getNumSamples(); ++i)
    {
        float factor[6];
        for (int draw = 0; draw < 6; ++draw)
            factor[draw] = engines[draw]->process (1.0f);
        for (int channel : { 0, 1 })
        {
            const float reference = clean.getSample (channel, i);
            if (i < 84000 || std::abs (reference) < 0.02f)
                continue;
            const float expected = factor[channel == 0 ? order.leftMidDraw : order.rightMidDraw];
            ASSERT_NEAR (noisy.getSample (channel, i) / reference, expected, 1e-4f)
                << order.name << " channel " << channel << " sample " << i;
            ++compared;
        }
    }
    EXPECT_GT (compared, 2000);
}

INSTANTIATE_TEST_SUITE_P (Modes, EngineCallOrder,
                          ::testing::Values (NoiseDrawOrder { 0, "Multiband", 0, 3 },
                                             NoiseDrawOrder { 1, "Series", 3, 1 }),
                          [] (const auto& test) { return std::string (test.param.name); });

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

    setChoice (withEmptyBlock, P::lowEngine, engineClip);
    juce::AudioBuffer<float> empty (2, 0);
    process (withEmptyBlock, empty);
    setChoice (reference, P::lowEngine, engineClip);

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
    setChoice (processor, P::filterType, P::twoPoleLowPass);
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
    setChoice (processor, P::filterType, P::bypass);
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
    setChoice (processor, P::filterType, P::bypass);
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
    setChoice (processor, P::filterType, P::bypass);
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
        setChoice (*processor, P::filterType, P::bypass);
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
        setChoice (*processor, P::filterType, P::twoPoleLowPass);
        setPlain (*processor, P::filterFrequency, 1000.0f);
        processor->setParameter (P::filterResonance, 0.5f);
        setPlain (*processor, P::lowCrossover, 300.0f);
        setPlain (*processor, P::highCrossover, 2000.0f);
        setChoice (*processor, P::midEngine, engineSaturate);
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

namespace
{
constexpr double loopRate = 48000.0;
constexpr float unityGain = 1.0000125f; // 0 dB through a gain table

// THRU engines and the BYPASS filter around the feedback path, fed a constant level on both
// channels. Once the loop has settled within a control period, wet = level / (1 - loop gain) with
// the loop gain AMOUNT x envelope, so the last output sample tells the loop gain. The crossovers sit
// at their tops, where their group delay (about 25 samples) lags the reading least.
class FeedbackLoop
{
public:
    FeedbackLoop (float attack, float decay, float amountDb)
    {
        prepare (processor, 2, 2, loopRate);
        setChoice (processor, P::filterType, P::bypass);
        processor.setParameter (P::feedbackAttack, attack);
        processor.setParameter (P::feedbackDecay, decay);
        setPlain (processor, P::feedbackAmount, amountDb);
        processor.setParameter (P::lowCrossover, 1.0f);
        processor.setParameter (P::highCrossover, 1.0f);
    }

    float run (float level, double seconds)
    {
        return runSamples (level, (int) std::lround (seconds * loopRate));
    }

    // Runs whole control periods; the first update after a change of level still averages the
    // 32 samples before it, so the envelope has moved for `samples` - 32 samples at the end.
    float runSamples (float level, int samples)
    {
        auto signal = constantSignal (2, samples, level);
        processInBlocks (processor, signal, { 256 });
        return 1.0f - level * unityGain * unityGain / signal.getSample (0, samples - 1);
    }

    ZarvelinOruAudioProcessor processor;
};

int wholePeriods (double seconds)
{
    return (int) std::lround (seconds * loopRate / 32.0) * 32;
}

struct EnvelopeTimes
{
    const char* name;
    float attack, decay;
    double riseSeconds, fallSeconds;
};
} // namespace

class FeedbackEnvelopeTimes : public ::testing::TestWithParam<EnvelopeTimes>
{
};

// ATTACK sets a rise time of ATTACK x 0.2 s, DECAY a fall time of DECAY + 0.04 s (normalised values).
// The envelope follows the mean of |left| + |right|: 0.5 for a level of 0.25, 0.1 for 0.05.
TEST_P (FeedbackEnvelopeTimes, EnvelopeRisesAndFallsWithTheSetTimes)
{
    const auto times = GetParam();
    FeedbackLoop loop (times.attack, times.decay, 0.0f);
    loop.run (0.0f, 3.0);

    const int rise = wholePeriods (times.riseSeconds) + 32;
    const float risen = loop.runSamples (0.25f, rise);
    EXPECT_NEAR (risen, 0.5f * (1.0f - std::exp (-(float) (rise - 32) / (float) (times.riseSeconds * loopRate))), 5e-3f);

    EXPECT_NEAR (loop.run (0.25f, 3.0), 0.5f, 1e-3f);
    const int fall = wholePeriods (times.fallSeconds) + 32;
    const float fallen = loop.runSamples (0.05f, fall);
    EXPECT_NEAR (fallen, 0.1f + 0.4f * std::exp (-(float) (fall - 32) / (float) (times.fallSeconds * loopRate)), 5e-3f);
}

INSTANTIATE_TEST_SUITE_P (Settings, FeedbackEnvelopeTimes,
                          ::testing::Values (EnvelopeTimes { "AttackOneDecayZero", 1.0f, 0.0f, 0.2, 0.04 },
                                             EnvelopeTimes { "AttackHalfDecayOne", 0.5f, 1.0f, 0.1, 1.04 },
                                             EnvelopeTimes { "AttackQuarterDecayHalf", 0.25f, 0.5f, 0.05, 0.54 }),
                          [] (const auto& test) { return std::string (test.param.name); });

// With a rise time of 0 the envelope is there after one update; 10 ms let the crossovers settle
// (the envelope's built-in 0.005 s would still be 16 % short).
TEST (SignalChain, AttackAtZeroRaisesTheEnvelopeInOneControlUpdate)
{
    FeedbackLoop loop (0.0f, 0.0f, 0.0f);
    loop.run (0.0f, 3.0);
    EXPECT_NEAR (loop.run (0.25f, 0.01), 0.5f, 1e-3f);
}

// AMOUNT's smoother has 0.01 s at a divisor of 1 but steps once per 32 samples: 0.32 s of real time.
TEST (SignalChain, FeedbackGainGlidesInWithAThirdOfASecond)
{
    FeedbackLoop loop (0.0f, 0.0f, -100.0f);
    EXPECT_NEAR (loop.run (0.25f, 3.0), 0.0f, 1e-4f);
    setPlain (loop.processor, P::feedbackAmount, 0.0f);
    EXPECT_NEAR (loop.run (0.25f, 0.32), 0.5f * (1.0f - std::exp (-1.0f)), 3e-3f);
}

// OUTPUT glides with 0.01 s, twice the 0.005 s of the other gain smoothers.
TEST (SignalChain, OutputGainGlidesInTenMilliseconds)
{
    FeedbackLoop loop (0.0f, 0.0f, -100.0f);
    loop.run (0.25f, 1.0);
    setPlain (loop.processor, P::outputGain, -20.0f);
    auto signal = constantSignal (2, wholePeriods (0.01), 0.25f);
    processInBlocks (loop.processor, signal, { 256 });
    const float gain = signal.getSample (0, signal.getNumSamples() - 1) / (0.25f * unityGain);
    EXPECT_NEAR (gain, 0.1f + 0.9f * std::exp (-1.0f), 3e-3f);
}

// KOMPRESSOR 1: +10 dB in, threshold -30 dB, ratio 1000, +18 dB out. A steady level d settles the
// peak envelope at 0.99032 x d (44.1 kHz), so the gain change is -0.999 x (envelope in dB + 30).
TEST (SignalChain, KompressorAtOneCompressesAboveMinusThirtyDecibels)
{
    const double rate = 44100.0;
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate));
    setChoice (processor, P::filterType, P::bypass);
    processor.setParameter (P::kompressor, 1.0f);
    settle (processor, 2, rate, 3.0, 0.25f);

    const float detected = 0.25f * unityGain * 3.1622777f;
    const float gainReductionDb = 0.999f * (20.0f * std::log10 (detected * 0.99032f) + 30.0f);
    EXPECT_NEAR (readMeters (processor).gainReduction, gainReductionDb, 0.01f);

    auto signal = constantSignal (2, 64, 0.25f);
    process (processor, signal);
    const float expected = std::pow (10.0f, -gainReductionDb / 20.0f) * detected * 7.9432823f * unityGain;
    EXPECT_NEAR (signal.getSample (0, 63), expected, 2e-3f * expected);
}
