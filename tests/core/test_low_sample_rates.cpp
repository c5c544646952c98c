// The chain at host rates below 44.1 kHz, where FREQUENCY and the crossover frequencies can lie above
// half the rate, and the proof that the limit that keeps them below it leaves 44.1 kHz and up alone.

#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

using namespace processor_test;

namespace
{
constexpr double lowRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 };

struct ChainRun
{
    bool allFinite = true;
    float signalRms = 0.0f; // left output while the input plays
    float tailPeak = 0.0f;  // both outputs over the last part of the silence after it
};

// Half a second of the two-tone test signal, then a second of silence; MIX stays at 100 %, so the
// output is the clamped wet signal. A chain that is stable comes to rest in the silence.
ChainRun runSignalThenSilence (ZarvelinOruAudioProcessor& processor, double rate)
{
    const int signalLength = (int) (rate * 0.5);
    const int silenceLength = (int) rate;
    auto audio = testSignal (2, signalLength + silenceLength, rate);
    for (int c = 0; c < 2; ++c)
        audio.clear (c, signalLength, silenceLength);
    processInBlocks (processor, audio, { 256 });

    ChainRun run;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            run.allFinite = run.allFinite && std::isfinite (audio.getSample (c, i));
    run.signalRms = rmsOf (audio, 0, signalLength / 2, signalLength / 2);
    const int tailStart = signalLength + silenceLength / 2;
    run.tailPeak = std::max (peakOf (audio, 0, tailStart), peakOf (audio, 1, tailStart));
    return run;
}

std::string rateName (double rate)
{
    return std::to_string ((int) rate) + "Hz";
}

// The same settings at every low rate and at 44.1 kHz (rendered once): at each low rate the output is
// finite, comes to rest after the input stops, and carries the signal at no less than a tenth of the
// level it has at 44.1 kHz.
template <typename Settings>
void expectSaneChainAtLowRates (Settings applySettings)
{
    ZarvelinOruAudioProcessor reference;
    ASSERT_TRUE (prepare (reference, 2, 2, 44100.0));
    applySettings (reference);
    const auto referenceRun = runSignalThenSilence (reference, 44100.0);

    for (const auto rate : lowRates)
    {
        SCOPED_TRACE (rateName (rate));
        ZarvelinOruAudioProcessor processor;
        ASSERT_TRUE (prepare (processor, 2, 2, rate));
        applySettings (processor);
        const auto run = runSignalThenSilence (processor, rate);

        EXPECT_TRUE (run.allFinite);
        EXPECT_GT (run.signalRms, 0.1f * referenceRun.signalRms) << "the wet signal died";
        EXPECT_LT (run.tailPeak, 1e-3f) << "the chain does not come to rest after the input stops";
    }
}
} // namespace

// Every filter type at the top of FREQUENCY and at full RESONANCE, both crossovers at their tops.
class LowRateFilters : public ::testing::TestWithParam<int>
{
};

TEST_P (LowRateFilters, ChainStaysFiniteAndStableWithEveryFrequencyAtItsTop)
{
    const auto filterType = GetParam();
    expectSaneChainAtLowRates ([filterType] (ZarvelinOruAudioProcessor& processor)
    {
        setChoice (processor, P::filterType, filterType);
        setPlain (processor, P::filterFrequency, 20000.0f);
        processor.setParameter (P::filterResonance, 1.0f);
        setPlain (processor, P::highCrossover, 10000.0f);
        setPlain (processor, P::lowCrossover, 1000.0f);
    });
}

INSTANTIATE_TEST_SUITE_P (Types, LowRateFilters, ::testing::Range (0, 13),
                          [] (const auto& info) { return "type" + std::to_string (info.param); });

// Every engine on all three bands with the default settings otherwise (FREQUENCY 20 kHz, HI CROSSOVER
// 5.5 kHz), in both modes.
class LowRateEngines : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P (LowRateEngines, ChainStaysFiniteAndStableWithDefaultFrequencies)
{
    const auto [engine, mode] = GetParam();
    expectSaneChainAtLowRates ([engine = engine, mode = mode] (ZarvelinOruAudioProcessor& processor)
    {
        setChoice (processor, P::mode, mode);
        for (int band : { P::lowEngine, P::midEngine, P::highEngine })
            setChoice (processor, band, engine);
        for (int knob : { P::lowKnob1, P::midKnob1, P::highKnob1 })
            processor.setParameter (knob, 0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P (EnginesAndModes, LowRateEngines,
                          ::testing::Combine (::testing::Range (0, numEngineTypes), ::testing::Values (0, 1)),
                          [] (const auto& info)
                          {
                              return "engine" + std::to_string (std::get<0> (info.param))
                                     + (std::get<1> (info.param) == 1 ? "_series" : "_multiband");
                          });

// The largest frequency each parameter can give (FREQUENCY under every filter type, with the bend of
// "2P LP"; both crossovers) lies below the limit at 44.1 kHz and every common rate above it, so that
// at those rates the limit never changes what reaches a filter.
class RatesThatKeepEveryFrequency : public ::testing::TestWithParam<double>
{
};

TEST_P (RatesThatKeepEveryFrequency, TheLimitLiesAboveEveryParameterFrequency)
{
    const double rate = GetParam();
    ParameterManager parameters;
    float largest = 0.0f;
    for (int index : { P::filterFrequency, P::highCrossover, P::lowCrossover })
        parameters.setNormalisedValue (index, 1.0f);
    for (int type = 0; type < ZarvelinOruAudioProcessor::numFilterTypes; ++type)
    {
        parameters.setNormalisedValue (P::filterType, parameters.plainToNormalised (P::filterType, (float) type));
        largest = std::max (largest, parameters.getDspValue (P::filterFrequency));
    }
    largest = std::max ({ largest, parameters.getPlainValue (P::highCrossover), parameters.getPlainValue (P::lowCrossover) });

    // The smoothers hold their values in float with 5 added: room for their rounding.
    EXPECT_GT (ZarvelinOruAudioProcessor::highestFilterFrequency (rate), largest + 1.0f);
}

INSTANTIATE_TEST_SUITE_P (CommonRates, RatesThatKeepEveryFrequency,
                          ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0),
                          [] (const auto& info) { return rateName (info.param); });
