/*
 * Renders a signal offline by feeding a fresh processor block by block, as a host would. The
 * signal vector serves as both source and destination: each block is copied out, processed and
 * written back over its own input. Since the processor lives for one call, no state passes from
 * one render to the next.
 */
#include "tools/preset_analysis/PresetRendering.h"

#include "core/ZarvelinOruAudioProcessor.h"

#include <algorithm>

namespace preset_analysis
{
namespace
{
constexpr int blockSize = 512;

void prepareMono (ZarvelinOruAudioProcessor& processor, double sampleRate)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}
} // namespace

std::vector<float> renderThroughPreset (const juce::File& preset, const std::vector<float>& input, double sampleRate,
                                        size_t prerollSamples)
{
    ZarvelinOruAudioProcessor processor;
    processor.openPresetFile (preset);
    prepareMono (processor, sampleRate);

    std::vector<float> signal (prerollSamples, 0.0f);
    signal.insert (signal.end(), input.begin(), input.end());

    juce::AudioBuffer<float> buffer (1, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < signal.size(); start += blockSize)
    {
        // The last block may be shorter: 211680 samples make 413 full blocks and one of 224.
        const auto length = (int) std::min<size_t> (blockSize, signal.size() - start);
        // The last flag lets the buffer keep its memory when it shrinks.
        buffer.setSize (1, length, false, false, true);
        buffer.copyFrom (0, 0, signal.data() + start, length);
        processor.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + length, signal.begin() + (long) start);
    }

    // Removing the preroll makes the result as long as the input, so the caller's sample positions
    // hold for the output too.
    signal.erase (signal.begin(), signal.begin() + (long) prerollSamples);
    return signal;
}
} // namespace preset_analysis
