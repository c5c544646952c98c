// One thread processes audio while others change parameters, save and restore the host state and
// read texts and meters, as hosts and the editor do. Built on its own so that it can run under
// ThreadSanitizer.

#include "processor_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace processor_test;

namespace
{
// The audio thread runs a fixed number of blocks and then sets a shared flag; five workers repeat
// their actions on the same processor until they see it. Afterwards, with a single thread left, a
// restored state must come back unchanged. The threads hold references to locals of the test, so
// they must be joined before it returns.
constexpr double rate = 48000.0;
constexpr int blockSize = 64;
constexpr int numBlocks = 4000;

// Worker threads repeat their action until the audio thread has finished.
template <typename Action>
std::thread untilDone (const std::atomic<bool>& done, Action action)
{
    // The flag is held by reference and must outlive the thread. The action is a copy, and mutable
    // lets a random generator inside it advance from round to round.
    return std::thread ([&done, action]() mutable {
        for (int round = 0; ! done.load(); ++round)
            action (round);
    });
}
} // namespace

TEST (ProcessorConcurrency, AudioRunsWhileOtherThreadsChangeAndReadEverything)
{
    ZarvelinOruAudioProcessor processor;
    ASSERT_TRUE (prepare (processor, 2, 2, rate, blockSize));
    applyBusyPatch (processor, 0);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);
    const auto input = testSignal (2, 4096, rate, 0.9f);

    std::atomic<bool> done { false };
    std::atomic<int> badSamples { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < numBlocks; ++b)
        {
            // The start wraps at 4096 - 64 = 4032, so block 62 reads from 3968, block 63 from 0
            // again, and no read passes the end.
            const int start = (b * blockSize) % (input.getNumSamples() - blockSize);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);
            processor.processBlock (block, midi);
            // Written as a negated <= so that NaN counts as bad; a plain > would let it through.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! (std::abs (block.getSample (c, i)) <= 1.0f + 1e-6f))
                        ++badSamples;
        }
        done = true;
    });

    std::vector<std::thread> workers;
    workers.push_back (untilDone (done, [&processor, random = std::mt19937 (1)] (int) mutable {
        // Index runs from -1 to 31 and value from -0.1 to 1.099, so indices outside the 0 to 30
        // read below and values outside 0 to 1 are tried too.
        const int index = (int) (random() % 33) - 1;
        const float value = (float) (random() % 1200) / 1000.0f - 0.1f;
        processor.setParameter (index, value);
    }));
    workers.push_back (untilDone (done, [&processor, random = std::mt19937 (2)] (int) mutable {
        // Overlaps the range of the first worker, so two threads write the same parameters.
        const int index = (int) (random() % 4) + 27;
        processor.setParameter (index, (float) (random() % 14) / 13.0f);
    }));
    workers.push_back (untilDone (done, [&processor, &savedState] (int round) {
        // Even rounds restore the initial state; odd rounds save while the others are writing and
        // restore that result.
        if (round % 2 == 0)
        {
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
        }
        else
        {
            juce::MemoryBlock current;
            processor.getStateInformation (current);
            processor.setStateInformation (current.getData(), (int) current.getSize());
        }
    }));
    workers.push_back (untilDone (done, [&processor] (int round) {
        const int index = round % 31;
        const auto text = processor.getParameterText (index);
        const auto name = processor.getParameterName (index);
        juce::ignoreUnused (text, name, processor.getParameter (index));
        // Gives 0, 5 and 10 in turn.
        juce::ignoreUnused (processor.getEngineKnobCaption ((round % 3) + 4 * (round % 3)));
        processor.parametersChanged.exchange (false);
    }));
    workers.push_back (untilDone (done, [&processor] (int) {
        const auto meters = readMeters (processor);
        juce::ignoreUnused (meters);
    }));

    // Audio goes first, since its end is what releases the workers.
    audio.join();
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ (badSamples.load(), 0);

    // Still in working order: a restored state is what the processor reports and runs.
    processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
    // The comparison covers size and contents, and nothing else writes parameters any more.
    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (after, savedState);
}
