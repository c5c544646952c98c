// Two writers on one parameter, as host automation and an editor drag are, while the host saves
// the state: once they stop, the engine that runs, the plain value, the saved state and what the
// editor shows all name the same engine. Built with the other concurrency test, so that it also
// runs under ThreadSanitizer.

#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

using namespace processor_test;

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 256;
constexpr int rounds = 150;
// Writes by both writers together before they are stopped.
constexpr int writesPerRound = 4000;

// Two memoryless engines that sound apart with their first knob at full.
constexpr int firstEngine = engineFuzz;
constexpr int secondEngine = engineDistort;

float normalisedEngine (int type)
{
    return (float) type / (float) (numEngineTypes - 1);
}

// The normalised value the host state holds for an index.
float savedValue (const juce::MemoryBlock& state, int index)
{
    const auto root = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* child = root != nullptr ? root->getChildByName (juce::String (index)) : nullptr;
    return child != nullptr ? child->getAllSubText().getFloatValue() : -1.0f;
}

juce::AudioBuffer<float> render (ZarvelinOruAudioProcessor& processor, const juce::AudioBuffer<float>& input)
{
    auto block = input;
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    return block;
}

// The first sample at which the two renders differ, or -1.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (c, i) != b.getSample (c, i))
                return i;
    return -1;
}

struct RoundResult
{
    float normalised;
    float plain;
    float saved;
    juce::String shown;
    int outputDifference;
};

// Both writers and the state reader start together and run until told to stop, so that the
// writers' last stores land close to each other.
// A processor at its defaults but for the LOW engine and its first knob at full.
void setUpLowEngine (ZarvelinOruAudioProcessor& processor, float engine)
{
    prepare (processor, 2, 2, rate, blockSize);
    processor.setParameter (P::lowKnob1, 1.0f);
    processor.setParameter (P::lowEngine, engine);
}

int engineNamedBy (float normalised)
{
    return (int) (normalised * (float) (numEngineTypes - 1) + 0.5f);
}

RoundResult hammerOneRound (const juce::AudioBuffer<float>& input)
{
    ZarvelinOruAudioProcessor processor;
    setUpLowEngine (processor, normalisedEngine (engineThru));

    std::atomic<int> ready { 0 };
    std::atomic<int> writes { 0 };
    std::atomic<bool> stop { false };
    const auto whenAllReady = [&ready] {
        ++ready;
        while (ready.load() < 3)
            std::this_thread::yield();
    };
    const auto writer = [&] (float value) {
        whenAllReady();
        while (! stop.load())
        {
            processor.setParameter (P::lowEngine, value);
            writes.fetch_add (1, std::memory_order_relaxed);
        }
    };

    std::thread automation (writer, normalisedEngine (firstEngine));
    std::thread editorDrag (writer, normalisedEngine (secondEngine));
    std::thread hostSave ([&] {
        whenAllReady();
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
        }
    });

    while (writes.load() < writesPerRound)
        std::this_thread::yield();
    stop = true;
    for (auto* thread : { &automation, &editorDrag, &hostSave })
        thread->join();

    const auto& manager = *processor.parameterManager;
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // The host state's text keeps fewer digits than a float: it is read for the engine it names.
    const float saved = savedValue (state, P::lowEngine);
    ZarvelinOruAudioProcessor asSaved;
    setUpLowEngine (asSaved, normalisedEngine (engineNamedBy (saved)));

    return { manager.getNormalisedValue (P::lowEngine), manager.getPlainValue (P::lowEngine), saved,
             processor.getParameterText (P::lowEngine),
             firstDifference (render (processor, input), render (asSaved, input)) };
}
} // namespace

TEST (ParameterWriters, TwoWritersOnOneIndexLeaveOneEngineEverywhere)
{
    const auto input = testSignal (2, blockSize, rate, 0.9f, 110.0);
    const auto& names = ParameterManager::engineNames;
    int disagreeingRounds = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const auto r = hammerOneRound (input);
        const int plainEngine = (int) r.plain;
        const bool agree = r.plain == (float) plainEngine
                           && (plainEngine == firstEngine || plainEngine == secondEngine)
                           && r.normalised == normalisedEngine (plainEngine)
                           && std::abs (r.saved - r.normalised) < 1.0e-6f
                           && r.shown == names[(size_t) plainEngine]
                           && r.outputDifference < 0;
        if (! agree)
        {
            ++disagreeingRounds;
            ADD_FAILURE() << "round " << round << ": normalised " << r.normalised << " (engine "
                          << r.normalised * (float) (numEngineTypes - 1) << "), plain " << r.plain << ", saved "
                          << r.saved << ", shown \"" << r.shown << "\", the running engine "
                          << (r.outputDifference < 0 ? "sounds as the saved state does"
                                                     : "differs from the saved state's from sample "
                                                           + std::to_string (r.outputDifference));
        }
    }

    EXPECT_EQ (disagreeingRounds, 0) << "of " << rounds << " rounds";
}
