/*
 * Drives one processor through a sequence of host actions decoded from the input: a channel layout
 * and rate first, then operations that prepare it again, set a parameter or process a block. Each
 * input gets its own processor, so audio state carries over between operations but not between
 * inputs. Output is held to a bound only when the current and the preceding block were both
 * ordinary audio. Parameter ranges are checked once, at the end.
 */
#include "fuzz_entries.h"
#include "fuzz_input.h"
#include "parameter_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using fuzz::FuzzInput;

constexpr int maximumOperations = 48;
// The total over all blocks of one input, not a limit for each block; with the operation limit it
// bounds the time an input can take.
constexpr int maximumSamples = 1 << 13;
// The loudest sample a host sends as ordinary audio here; louder ones, NaN and infinities are bad.
constexpr float loudestSoundSample = 16.0f;
// The mix may round the bound of its dry and clamped wet parts by a few units in the last place.
constexpr float mixRounding = 1.0e-5f;

constexpr double commonRates[] { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0,
                                 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };
constexpr int commonBlockSizes[] { 0, 1, 2, 7, 31, 32, 33, 64, 100, 128, 256, 512, 1000, 1024 };
// The two finite values lie close to the largest float, about 3.4e38, so adding two of them
// overflows to infinity.
constexpr float badSamples[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 3.0e38f, -3.0e38f };

struct Layout
{
    int inputs;
    int outputs;
};
constexpr Layout layouts[] { { 2, 2 }, { 1, 2 }, { 1, 1 } };

double chooseRate (FuzzInput& input)
{
    // The range runs one past the last index. With twelve rates, 0 to 11 pick from the table and
    // 12 draws a rate from the input instead.
    const int choice = input.integerIn (0, (int) std::size (commonRates));
    return choice < (int) std::size (commonRates) ? commonRates[choice] : (double) input.integerIn (8000, 384000);
}

int chooseBlockSize (FuzzInput& input)
{
    const int choice = input.integerIn (0, (int) std::size (commonBlockSizes));
    return choice < (int) std::size (commonBlockSizes) ? commonBlockSizes[choice] : input.integerIn (1, 2048);
}

void prepare (ZarvelinOruAudioProcessor& processor, double rate, int blockSize)
{
    // prepareToPlay does not itself store the rate and block size that the base class reports, so
    // they are set first, for code that asks for them while preparing.
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}

void fillSignal (juce::AudioBuffer<float>& buffer, FuzzInput& input)
{
    const int kind = input.integerIn (0, 4);
    // At most 4, well under loudestSoundSample, so only a planted bad sample can make a block
    // count as not sound.
    const float amplitude = (float) input.integerIn (1, 4) * input.unitFloat();
    const double step = 0.5 * input.unitFloat();
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            float x = 0.0f;
            switch (kind)
            {
                // Takes two input bytes for each sample, and turns to silence once the input has
                // run out.
                case 0:  x = amplitude * ((float) (int16_t) input.word() / 32768.0f); break;
                case 1:  x = amplitude * (float) std::sin (step * i + channel); break;
                case 2:  x = amplitude; break;
                // Below the smallest normal float, about 1.2e-38, so these samples are denormals
                // of alternating sign.
                case 3:  x = i % 2 == 0 ? 1.0e-40f : -1.0e-40f; break;
                default: break;
            }
            buffer.setSample (channel, i, x);
        }

    // The length test must come first: an empty block would ask integerIn for 0..-1, whose span
    // wraps to 0 and divides by zero. A quarter of the byte values plant a bad sample; an
    // exhausted input reads 0 and plants none.
    if (buffer.getNumSamples() > 0 && input.byte() >= 192)
    {
        const float bad = badSamples[input.integerIn (0, (int) std::size (badSamples) - 1)];
        buffer.setSample (input.integerIn (0, buffer.getNumChannels() - 1),
                          input.integerIn (0, buffer.getNumSamples() - 1), bad);
    }
}

// The comparison is negated so that NaN, for which every comparison is false, also counts as not
// sound.
bool isSound (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! (std::abs (buffer.getSample (channel, i)) <= loudestSoundSample))
                return false;
    return true;
}

// The wet signal is clamped to ±1 before the mix and the dry one is not: no output sample may lie
// beyond the louder of 1 and the dry samples it was mixed from.
std::string outputFault (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                         const Layout& layout, int block)
{
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        // With one input both terms read channel 0. In the 1-in, 2-out layout the buffer's second
        // channel holds signal too, but it is no input and must not raise the bound.
        const float dry = std::max (std::abs (input.getSample (0, i)), std::abs (input.getSample (layout.inputs - 1, i)));
        // A dry peak of 0.5 gives a bound of about 1.00001, and a peak of 4 gives about 4.00004.
        const float bound = std::max (1.0f, dry) * (1.0f + mixRounding);
        for (int channel = 0; channel < layout.outputs; ++channel)
        {
            const float y = output.getSample (channel, i);
            if (! (std::abs (y) <= bound))
                return "block " + std::to_string (block) + ", channel " + std::to_string (channel) + ", sample "
                       + std::to_string (i) + ": output " + std::to_string (y) + " beyond " + std::to_string (bound);
        }
    }
    return {};
}

void setAnyParameter (ZarvelinOruAudioProcessor& processor, FuzzInput& input)
{
    const int index = input.integerIn (0, ZarvelinOruAudioProcessor::numParameters - 1);
    processor.setParameter (index, input.byte() < 240 ? input.unitFloat() : input.floatBits());
}
} // namespace

std::string fuzz::processBlocks (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    ZarvelinOruAudioProcessor processor;

    const auto layout = layouts[input.integerIn (0, (int) std::size (layouts) - 1)];
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (layout.inputs));
    buses.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (layout.outputs));
    if (! processor.setBusesLayout (buses))
        return "layout " + std::to_string (layout.inputs) + " in, " + std::to_string (layout.outputs) + " out refused";
    prepare (processor, chooseRate (input), 1024);

    juce::MidiBuffer midi;
    bool previousWasSound = true;
    int samples = 0;
    for (int operation = 0; operation < maximumOperations && ! input.exhausted(); ++operation)
    {
        // Of the ten choices one prepares again, three set a parameter and six process a block.
        switch (input.integerIn (0, 9))
        {
            case 0:
                prepare (processor, chooseRate (input), 1024);
                break;
            case 1:
            case 2:
            case 3:
                setAnyParameter (processor, input);
                break;
            default:
            {
                // With 8000 samples used, a block of 1024 is cut to 192. Once the total is spent,
                // blocks are still processed, but with length 0.
                const int length = std::min (chooseBlockSize (input), maximumSamples - samples);
                samples += length;
                // processBlock works in place, so the buffer needs room for whichever side has
                // more channels.
                juce::AudioBuffer<float> block (std::max (layout.inputs, layout.outputs), length);
                fillSignal (block, input);
                // Copied beforehand, because processing overwrites the input that the bound is
                // worked out from.
                const juce::AudioBuffer<float> dry (block);
                processor.processBlock (block, midi);

                const bool sound = isSound (dry);
                // A bad block may leave traces in the processor's state, so the block after it is
                // exempt too. In the order bad, sound, sound, only the third is checked.
                if (sound && previousWasSound)
                    if (auto fault = outputFault (dry, block, layout, operation); ! fault.empty())
                        return fault;
                previousWasSound = sound;
                break;
            }
        }
    }
    return parameterRangeFault (processor);
}
