/*
 * Runs a signal through a plug-in block by block and offers the buffer arithmetic around it:
 * fitting the channel count, measuring levels and taking the difference from the input. The
 * results are new buffers or values; the input signals are left unchanged.
 */
#include "Rendering.h"

#include <cmath>

// Both levels cover all channels together. With one channel constantly at 0.5 and a second one
// silent, the peak is 0.5 and the RMS is the root of 0.125, about 0.354.
SignalLevels measureLevels (const juce::AudioBuffer<float>& signal)
{
    SignalLevels levels;
    double sumOfSquares = 0.0;
    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
    {
        const auto* samples = signal.getReadPointer (channel);
        for (int i = 0; i < signal.getNumSamples(); ++i)
        {
            levels.peak = std::max (levels.peak, std::abs (samples[i]));
            sumOfSquares += (double) samples[i] * samples[i];
        }
    }
    const auto count = (double) signal.getNumChannels() * signal.getNumSamples();
    // An empty signal reads 0 instead of dividing by zero.
    levels.rms = count > 0 ? std::sqrt (sumOfSquares / count) : 0.0;
    return levels;
}

// Channels beyond the source repeat its last one, so mono fills both sides of a stereo buffer.
// Going from stereo to mono keeps the first channel and does not mix. The source needs at least
// one channel.
juce::AudioBuffer<float> matchChannels (const juce::AudioBuffer<float>& signal, int numChannels)
{
    juce::AudioBuffer<float> matched (numChannels, signal.getNumSamples());
    for (int channel = 0; channel < numChannels; ++channel)
        matched.copyFrom (channel, 0, signal, std::min (channel, signal.getNumChannels() - 1), 0, signal.getNumSamples());
    return matched;
}

juce::AudioBuffer<float> renderThrough (juce::AudioPluginInstance& plugin,
                                        const juce::AudioBuffer<float>& input,
                                        int numOutputChannels,
                                        int blockSize,
                                        HeapCalls& heapCalls)
{
    const auto numInputChannels = input.getNumChannels();
    const auto numSamples = input.getNumSamples();
    // The plug-in works in place, so one buffer has to hold whichever side has more channels.
    const auto numBufferChannels = std::max (numInputChannels, numOutputChannels);

    juce::AudioBuffer<float> output (numOutputChannels, numSamples);
    juce::AudioBuffer<float> work (numBufferChannels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0, blockNumber = 0; start < numSamples; start += blockSize, ++blockNumber)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and then 488.
        const auto length = std::min (blockSize, numSamples - start);
        juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), numBufferChannels, length);
        // The block shares the memory of work, which still holds the previous output; clearing it
        // silences the channels that no input is copied to.
        block.clear();
        for (int channel = 0; channel < numInputChannels; ++channel)
            block.copyFrom (channel, 0, input, channel, start, length);

        if (blockNumber < warmUpBlocks)
            plugin.processBlock (block, midi);
        else
        {
            // The scope encloses nothing but processBlock, which keeps the host's own copying out
            // of the count.
            const ScopedHeapCallCount count (heapCalls);
            plugin.processBlock (block, midi);
        }
        // Events the plug-in leaves in the buffer would otherwise be its input in the next block.
        midi.clear();

        for (int channel = 0; channel < numOutputChannels; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }
    return output;
}

juce::AudioBuffer<float> subtractInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input)
{
    auto difference = output;
    // A gain of -1 subtracts. When the output has more channels, the last input channel is reused,
    // so a mono input is taken from both sides of a stereo output.
    for (int channel = 0; channel < difference.getNumChannels(); ++channel)
        difference.addFrom (channel, 0, input, std::min (channel, input.getNumChannels() - 1), 0,
                            difference.getNumSamples(), -1.0f);
    return difference;
}
