// The chain runs a control period either sample by sample or stage by stage over the whole
// period (when no sample waits for an earlier output). Both must give the same output and meters,
// sample for sample, in each mode, with each filter type, with feedback off and on.
//
// The seam is a parameter setting, not a switch in the product: any X NOISE engine makes the chain
// run sample by sample, and X NOISE with its AMOUNT knob at 0 passes its input unchanged. So a patch
// with one band on THRU renders on the whole-period path wherever the chain allows it, and the same
// patch with that band on X NOISE at AMOUNT 0 renders on the per-sample path only.

#include "golden_render_support.h"
#include "processor_test_support.h"

#include "dsp/base/vnsp_context.h"
#include "dsp/engines/arc_noise_multiply.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace processor_test;

namespace
{
constexpr double rate = 44100.0;
constexpr int multiband = 0;
constexpr int series = 1;

struct PathCase
{
    int mode;
    int filterType;
    bool feedback;
};

std::string describe (const PathCase& c)
{
    return std::string (P::modeNames[(size_t) c.mode]) + ", filter " + P::filterTypeNames[(size_t) c.filterType]
           + ", feedback " + (c.feedback ? "on" : "off");
}

void PrintTo (const PathCase& c, std::ostream* out) { *out << describe (c); }

// Engines with memory and without, different from case to case; one band of each case carries
// none (THRU, or X NOISE at AMOUNT 0).
constexpr int engineChoices[] = { engineOctaver, engineDegrade, engineTubeClip, engineWavy, engineNerdRage,
                                  engineRingmod, engineDistort, engineWarp };

int caseNumber (const PathCase& c)
{
    return (c.mode * ParameterManager::numFilterTypes + c.filterType) * 2 + (c.feedback ? 1 : 0);
}

int passThroughBand (const PathCase& c) { return caseNumber (c) % 3; }

void applyPatch (ZarvelinOruAudioProcessor& processor, const PathCase& c, int passThroughEngine)
{
    const int engineIndex[] = { P::lowEngine, P::midEngine, P::highEngine };
    for (int band = 0; band < 3; ++band)
    {
        const int engine = band == passThroughBand (c) ? passThroughEngine
                                                        : engineChoices[(caseNumber (c) + band) % std::size (engineChoices)];
        setChoice (processor, engineIndex[band], engine);
        for (int knob = 0; knob < 3; ++knob)
        {
            const int index = P::lowKnob1 + band * P::parametersPerBand + knob;
            const bool amountOfPassThrough = band == passThroughBand (c) && knob == 0;
            processor.setParameter (index, amountOfPassThrough ? 0.0f : 0.2f + 0.1f * (float) (band + 2 * knob));
        }
    }
    setChoice (processor, P::mode, c.mode);
    setChoice (processor, P::filterType, c.filterType);
    setPlain (processor, P::filterFrequency, 2000.0f);
    processor.setParameter (P::filterResonance, 0.5f);
    setPlain (processor, P::inputGain, 3.0f);
    setPlain (processor, P::outputGain, -2.0f);
    processor.setParameter (P::kompressor, 0.6f);
    setPlain (processor, P::mix, 70.0f);
    if (c.feedback)
    {
        setPlain (processor, P::feedbackAmount, -6.0f);
        setPlain (processor, P::feedbackAttack, 20.0f);
        setPlain (processor, P::feedbackDecay, 0.0f);
    }
}

// Sound, a second of silence (so that the feedback envelope falls back to 0 and the chain may run
// whole periods again while the filters ring), then sound again.
juce::AudioBuffer<float> input()
{
    const auto sound = golden::testSignal (2, (int) rate / 2, rate);
    const int silence = (int) rate;
    juce::AudioBuffer<float> signal (2, 2 * sound.getNumSamples() + silence);
    signal.clear();
    for (int c = 0; c < 2; ++c)
    {
        signal.copyFrom (c, 0, sound, c, 0, sound.getNumSamples());
        signal.copyFrom (c, sound.getNumSamples() + silence, sound, c, 0, sound.getNumSamples());
    }
    return signal;
}

// Host blocks that split control periods in every way.
constexpr int blockSizes[] = { 64, 37, 512, 1, 100 };

golden::Render render (const PathCase& c, int passThroughEngine)
{
    ZarvelinOruAudioProcessor processor;
    prepare (processor, 2, 2, rate, 512);
    applyPatch (processor, c, passThroughEngine);

    golden::Render r { input(), {} };
    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < r.output.getNumSamples(); ++block)
    {
        const int size = std::min (blockSizes[(size_t) block % std::size (blockSizes)], r.output.getNumSamples() - start);
        juce::AudioBuffer<float> view (r.output.getArrayOfWritePointers(), 2, start, size);
        processor.processBlock (view, midi);
        start += size;
        const auto m = readMeters (processor);
        r.metersAfter[start] = { m.high, m.mid, m.low, m.inputLeft, m.inputRight, m.outputLeft, m.outputRight, m.gainReduction };
    }
    return r;
}

std::vector<PathCase> everyCase()
{
    std::vector<PathCase> cases;
    for (int mode : { multiband, series })
        for (int filterType = 0; filterType < ParameterManager::numFilterTypes; ++filterType)
            for (bool feedback : { false, true })
                cases.push_back ({ mode, filterType, feedback });
    return cases;
}

std::string caseName (const ::testing::TestParamInfo<PathCase>& info)
{
    std::string name;
    for (char ch : describe (info.param))
        name += std::isalnum ((unsigned char) ch) ? ch : '_';
    return name;
}
} // namespace

// What the seam rests on.
TEST (ChainPathSeam, XNoiseAtAmountZeroPassesItsInputUnchanged)
{
    vnsp_context context;
    arcNoiseMultiply engine (context);
    engine.setParameter (0, 0.0f);
    engine.setParameter (1, 0.7f);
    engine.setParameter (2, 0.9f);
    const auto signal = golden::testSignal (1, 20000, rate);
    for (int i = 0; i < signal.getNumSamples(); ++i)
        ASSERT_EQ (engine.process (signal.getSample (0, i)), signal.getSample (0, i)) << "sample " << i;
}

class ChainPaths : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (ChainPaths, WholePeriodsAndSingleSamplesGiveTheSameOutput)
{
    const auto& c = GetParam();
    const auto wholePeriods = render (c, engineThru);
    const auto perSample = render (c, engineXNoise);
    const auto difference = golden::firstDifference (wholePeriods, perSample);
    EXPECT_TRUE (difference.empty()) << describe (c) << ": the whole-period path first differs from the per-sample path in "
                                     << difference;
}

INSTANTIATE_TEST_SUITE_P (EveryModeFilterAndFeedback, ChainPaths, ::testing::ValuesIn (everyCase()), caseName);
