/*
 * Generates test signals, drives a processor with them and measures the result. A test calls
 * prepare first, sets parameters with setChoice, setPlain or applyBusyPatch, and then hands a
 * buffer to processInBlocks or process. The output replaces the input in that buffer, where peakOf
 * and rmsOf read it, so a test that compares the two must keep a copy of the input. The processor
 * carries its state from one call to the next, which is what lets settle bring it to rest before a
 * measurement.
 */
#pragma once

// Running a processor the way a host does: bus layout, sample rate, blocks of audio.

#include "core/ZarvelinOruAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace processor_test
{
using P = ParameterManager;

// Only a count of 1 gives mono; other counts, 0 included, give stereo.
inline juce::AudioChannelSet channelSet (int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// Applies the layout and the rate as a host does before it starts processing.
inline bool prepare (ZarvelinOruAudioProcessor& processor, int inputs, int outputs, double rate, int blockSize = 512)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet (inputs));
    layout.outputBuses.add (channelSet (outputs));
    // A refused layout ends here, before the rate is set or the processor prepared, so callers
    // must check the result before they process audio.
    if (! processor.setBusesLayout (layout))
        return false;
    // This stores the rate and block size that the JUCE base class reports through its getters;
    // calling prepareToPlay directly does not store them.
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    return true;
}

// The parameter interface takes normalised values, so the number of the choice is converted with
// the parameter's own range first.
inline void setChoice (ZarvelinOruAudioProcessor& processor, int index, int value)
{
    processor.setParameter (index, processor.parameterManager->plainToNormalised (index, (float) value));
}

// Takes the value in the parameter's own units, for example 3000 for the filter frequency, where a
// direct setParameter call needs the normalised value.
inline void setPlain (ZarvelinOruAudioProcessor& processor, int index, float plain)
{
    processor.setParameter (index, processor.parameterManager->plainToNormalised (index, plain));
}

// Every stateful part of the chain at work: three engines with memory, FILTERPOD with resonance,
// the compressor and the feedback path.
inline void applyBusyPatch (ZarvelinOruAudioProcessor& processor, int mode)
{
    setChoice (processor, P::mode, mode);
    setChoice (processor, P::lowEngine, engineNerdRage);
    setChoice (processor, P::midEngine, engineXNoise);
    setChoice (processor, P::highEngine, engineRingmod);
    // Knobs 3 and 7 are left out and keep the value they had. The others rise with their index,
    // from 0.3 for knob 0 to 0.8 for knob 10.
    for (int knob = 0; knob < 11; ++knob)
        if (knob % 4 != 3)
            processor.setParameter (knob, 0.3f + 0.05f * (float) knob);
    setChoice (processor, P::filterType, P::filterpod);
    setPlain (processor, P::filterFrequency, 3000.0f);
    processor.setParameter (P::filterResonance, 0.4f);
    processor.setParameter (P::kompressor, 0.7f);
    setPlain (processor, P::feedbackAmount, -3.0f);
    processor.setParameter (P::feedbackAttack, 0.3f);
    processor.setParameter (P::feedbackDecay, 0.2f);
    processor.setParameter (P::mix, 0.8f);
}

// A stereo signal: per channel a sine and a little of a second one, so that every band carries something.
inline juce::AudioBuffer<float> testSignal (int channels, int length, double rate, float amplitude = 0.5f,
                                            double frequency = 220.0)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
        {
            const double t = (double) i / rate;
            // The second channel runs 10% higher, 242 Hz against the default 220 Hz, so swapped or
            // merged channels show up in the output.
            const double main = std::sin (juce::MathConstants<double>::twoPi * frequency * (1.0 + 0.1 * c) * t);
            const double overtone = std::sin (juce::MathConstants<double>::twoPi * 3700.0 * t + c);
            // The weights add up to 1, so the peak cannot exceed the amplitude.
            buffer.setSample (c, i, amplitude * (float) (0.8 * main + 0.2 * overtone));
        }
    return buffer;
}

inline juce::AudioBuffer<float> constantSignal (int channels, int length, float value)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, length);
    return buffer;
}

// The channels are identical and start at phase zero, unlike those of testSignal.
inline juce::AudioBuffer<float> sine (int channels, int length, double rate, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
    return buffer;
}

// Processes `signal` in place, in blocks whose sizes cycle through `blockSizes`.
inline void processInBlocks (ZarvelinOruAudioProcessor& processor, juce::AudioBuffer<float>& signal,
                             std::initializer_list<int> blockSizes)
{
    juce::MidiBuffer midi;
    const std::vector<int> sizes (blockSizes);
    size_t next = 0;
    for (int start = 0; start < signal.getNumSamples();)
    {
        // The last block is cut to what is left: 250 samples with sizes 64 and 100 run as 64, 100,
        // 64 and 22. The list must not be empty and its sizes must be positive, or the loop cannot
        // advance.
        const int size = std::min (sizes[next++ % sizes.size()], signal.getNumSamples() - start);
        // This buffer refers to the signal's own memory from the start position on, so processing
        // it changes the signal without copying back.
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, size);
        processor.processBlock (block, midi);
        start += size;
    }
}

// Passes the whole signal as a single block, whatever block size prepare was given.
inline void process (ZarvelinOruAudioProcessor& processor, juce::AudioBuffer<float>& signal)
{
    juce::MidiBuffer midi;
    processor.processBlock (signal, midi);
}

// Runs `seconds` of a signal so that smoothers, envelopes and meters settle.
inline void settle (ZarvelinOruAudioProcessor& processor, int channels, double rate, double seconds,
                    float constant = 0.0f)
{
    // Half a second at 48 kHz makes 24,000 samples, which run as 93 blocks of 256 and one of 192.
    // The output is dropped; only the processor's state matters.
    auto signal = constantSignal (channels, (int) (rate * seconds), constant);
    processInBlocks (processor, signal, { 256 });
}

// A negative length means up to the end of the buffer: start 100 in a buffer of 512 samples covers
// 412.
inline float peakOf (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1)
{
    if (length < 0)
        length = buffer.getNumSamples() - start;
    return buffer.getMagnitude (channel, start, length);
}

inline float rmsOf (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1)
{
    if (length < 0)
        length = buffer.getNumSamples() - start;
    return buffer.getRMSLevel (channel, start, length);
}

struct MeterReadings
{
    float high, mid, low, inputLeft, inputRight, outputLeft, outputRight, gainReduction;
};

inline MeterReadings readMeters (const ZarvelinOruAudioProcessor& processor)
{
    MeterReadings m {};
    // The fields are all floats, so two swapped arguments would still compile; keep them in the
    // order getMeterValues expects.
    processor.getMeterValues (m.high, m.mid, m.low, m.inputLeft, m.inputRight, m.outputLeft, m.outputRight,
                              m.gainReduction);
    return m;
}
} // namespace processor_test
