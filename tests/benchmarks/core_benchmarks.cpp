// processBlock cost of the whole processor at 48 kHz in blocks of 64 stereo samples.
// "ns/sample" is per stereo sample; "realtime" is seconds of audio processed per second.

#include "core/ZarvelinOruAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
// Also the step through the source signal in runBlocks(), whose wrap-around counts on 4096 being a
// multiple of it.
constexpr int blockSize = 64;

// Processors install factory presets on construction: keep them out of the user's folder.
struct TemporaryConfigFolder
{
    // The folder member is initialised before this body runs, so its path is already chosen here.
    // The final 1 in the setenv call replaces a value the variable may already have.
    TemporaryConfigFolder()
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryConfigFolder() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("zarvelin-bench-", {}, false);
};

std::unique_ptr<ZarvelinOruAudioProcessor> makeProcessor()
{
    // Must come before the processor, which writes its presets while being constructed. Being
    // static, it is made on the first call, shared by every later processor and deleted at program
    // exit.
    static TemporaryConfigFolder configFolder;
    auto processor = std::make_unique<ZarvelinOruAudioProcessor>();
    // Calling prepareToPlay() directly doesn't store the rate and block size in the base class, so
    // they are set first, as a host wrapper would.
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

// Takes the plain value of a choice, such as an engine number, and converts it, since
// setParameter() expects the normalised form.
void setChoice (ZarvelinOruAudioProcessor& processor, int index, int value)
{
    processor.setParameter (index, processor.parameterManager->plainToNormalised (index, (float) value));
}

void runBlocks (benchmark::State& state, ZarvelinOruAudioProcessor& processor)
{
    juce::AudioBuffer<float> source (2, 4096);
    // The channel number shifts the phase by one radian, so left and right differ; the peak stays
    // within 0.5.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (c, i, 0.4f * std::sin (0.031f * (float) i + (float) c) + 0.1f * std::sin (0.9f * (float) i));
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    int start = 0;
    for (auto _ : state)
    {
        // processBlock() works in place, so without a fresh copy each pass would process the
        // previous output. The copy is part of the measured time.
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, source, c, start, blockSize);
        // Wraps at 4032: the start runs 0, 64, up to 3968 and back to 0, so a block never reads
        // past the source.
        start = (start + blockSize) % (source.getNumSamples() - blockSize);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    const auto samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    // Inverting the rate turns samples per second into time per sample. If 1000 passes take 0.01
    // s, that is 64000 samples at about 156 ns each, and 1.33 s of audio gives a realtime figure
    // of about 133.
    state.counters["ns/sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}
} // namespace

static void BM_ProcessBlockDefaultPatch (benchmark::State& state)
{
    auto processor = makeProcessor();
    runBlocks (state, *processor);
}
BENCHMARK (BM_ProcessBlockDefaultPatch);

// Three of the costliest engines, FILTERPOD, full KOMPRESSOR and feedback.
static void BM_ProcessBlockWorstCase (benchmark::State& state)
{
    // All the settings are made once, outside the timed loop.
    auto processor = makeProcessor();
    setChoice (*processor, ParameterManager::lowEngine, engineWarp);
    setChoice (*processor, ParameterManager::midEngine, engineXNoise);
    setChoice (*processor, ParameterManager::highEngine, engineRingmod);
    for (int knob : { 0, 1, 2, 4, 5, 6, 8, 9, 10 })
        processor->setParameter (knob, 0.6f);
    setChoice (*processor, ParameterManager::filterType, ParameterManager::filterpod);
    processor->setParameter (ParameterManager::filterFrequency, 0.7f);
    processor->setParameter (ParameterManager::filterResonance, 0.5f);
    processor->setParameter (ParameterManager::kompressor, 1.0f);
    processor->setParameter (ParameterManager::feedbackAmount, 0.9f);
    processor->setParameter (ParameterManager::mix, 0.7f);
    runBlocks (state, *processor);
}
BENCHMARK (BM_ProcessBlockWorstCase);

// Every parameter changed before every block: the audio thread routes all 31 from the store.
static void BM_ProcessBlockEveryParameterAutomated (benchmark::State& state)
{
    auto processor = makeProcessor();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    float value = 0.0f;
    for (auto _ : state)
    {
        // Climbs by 0.01 and drops to 0 after reaching 0.9, so no two passes in a row send the
        // same value.
        value = value < 0.9f ? value + 0.01f : 0.0f;
        for (int index = 0; index < ParameterManager::numParameters; ++index)
            processor->setParameter (index, value);
        // Clears what the last pass left, so the input is silent every time. The parameter calls
        // above are timed along with the block.
        block.clear();
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_ProcessBlockEveryParameterAutomated);

// The three value forms of all 31 parameters, as routing and the editor read them.
static void BM_ParameterReads (benchmark::State& state)
{
    const ParameterManager parameters;
    for (auto _ : state)
        for (int index = 0; index < ParameterManager::numParameters; ++index)
        {
            benchmark::DoNotOptimize (parameters.getNormalisedValue (index));
            benchmark::DoNotOptimize (parameters.getPlainValue (index));
            benchmark::DoNotOptimize (parameters.getDspValue (index));
        }
    // One item is one parameter, read in all three forms.
    state.SetItemsProcessed (state.iterations() * ParameterManager::numParameters);
}
BENCHMARK (BM_ParameterReads);
