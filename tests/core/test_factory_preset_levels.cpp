// Switching from the clean init to any factory preset must not make the sound jump in level: each
// preset plays a drum, bass and synth loop about as loud as the clean init does.

#include "core/ZarvelinOruAudioProcessor.h"
#include "preset_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using preset_test::ScopedConfigHome;
using preset_test::TemporaryFolder;

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr double twoPi = 6.283185307179586;

// Kick on the beat, snare on the off-beat, hats, a bass line and a swelling synth tone.
std::vector<float> drumBassAndSynthLoop (int numSamples)
{
    // The fixed seed gives the same noise on each run, so a changed level comes from the processor
    // and not from the input.
    juce::Random random (7);
    std::vector<float> loop ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        // Each value is the time since the last hit of its part. At t = 0.3 s the beat is 0.3 s
        // old, while the snare, which falls a quarter second after the beat, and the hat are both
        // 0.05 s old.
        const double beat = std::fmod (t, 0.5), offBeat = std::fmod (t + 0.25, 0.5), eighth = std::fmod (t, 0.125);
        // The inner exponential bends the pitch, which starts at 130 Hz and settles at 50 Hz while
        // the outer one fades the hit.
        const double kick = 0.6 * std::exp (-beat * 18) * std::sin (twoPi * (50 + 80 * std::exp (-beat * 30)) * beat);
        const double snare = 0.3 * std::exp (-offBeat * 25) * (random.nextDouble() * 2 - 1)
                             + 0.15 * std::exp (-offBeat * 30) * std::sin (twoPi * 190 * offBeat);
        const double hat = 0.06 * std::exp (-eighth * 80) * (random.nextDouble() * 2 - 1);
        double bass = 0, synth = 0;

        for (int h = 1; h <= 5; ++h)
            bass += 0.12 * std::sin (twoPi * 55 * h * t) / h;

        for (int h = 1; h <= 7; ++h)
            synth += 0.07 * std::sin (twoPi * 330 * h * t) / h;

        // The synth's gain swings between 0.2 and 1.0 twice a second, which gives level-dependent
        // stages something to follow.
        loop[(size_t) i] = (float) (kick + snare + hat + bass + synth * (0.6 + 0.4 * std::sin (twoPi * 2 * t)));
    }

    return loop;
}

// Loudness weighting: a high shelf around 1.5 kHz and a high-pass around 40 Hz.
struct Biquad
{
    // The coefficients are already divided by a0, which is therefore absent. The last four fields
    // hold the previous two inputs and outputs; they start at zero, so a new signal needs a new
    // object.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must be moved before the newer ones are overwritten.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// Returns the mean square of the filtered signal in decibels. The signal must be longer than the
// skipped part.
double weightedLevelDb (const std::vector<float>& signal, int skipSamples)
{
    Biquad shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
    Biquad highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
    double sum = 0;

    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double weighted = highPass.process (shelf.process (signal[i]));

        // Skipped samples still pass through the filters, so the filters have settled when the sum
        // begins.
        if ((int) i >= skipSamples)
            sum += weighted * weighted;
    }

    // The small constant makes silence read -200 dB, since the logarithm of zero would be minus
    // infinity.
    return 10.0 * std::log10 (sum / (double) ((int) signal.size() - skipSamples) + 1.0e-20);
}

// A new processor for each call keeps one preset's envelopes and filter memory out of the next
// measurement. The mono input feeds both channels, and only the left output is returned.
std::vector<float> play (const juce::File& preset, const std::vector<float>& input)
{
    ZarvelinOruAudioProcessor processor;
    processor.openPresetFile (preset);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        const auto length = (int) std::min<size_t> (blockSize, input.size() - start);
        // A loop of 66,150 samples ends in a block of 102. The last argument lets the buffer
        // shrink without allocating again.
        buffer.setSize (2, length, false, false, true);

        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input.data() + start, length);

        processor.processBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + length, output.begin() + (long) start);
    }

    return output;
}
} // namespace

TEST (FactoryPresetLevels, EveryPresetPlaysWithinAFewDecibelsOfTheCleanInit)
{
    TemporaryFolder temporary;
    // The redirection must stand before the first processor is constructed, because the
    // constructor installs the presets. The folder is declared earlier still, so it outlives
    // everything that uses it.
    const ScopedConfigHome configHome (temporary.folder);
    const auto presetFolder = ScopedConfigHome::presetFolderIn (temporary.folder);
    ZarvelinOruAudioProcessor installer;

    const auto loop = drumBassAndSynthLoop ((int) (sampleRate * 1.5));
    // The first quarter second, 11,025 samples, is left out of the level so that start-up
    // behaviour does not count.
    const int settled = (int) (sampleRate * 0.25);
    const auto reference = weightedLevelDb (play (presetFolder.getChildFile ("Factory/00 - Clean Init.vnpreset"), loop), settled);

    for (const auto& preset : presetFolder.findChildFiles (juce::File::findFiles, true, "*.vnpreset"))
    {
        const auto difference = weightedLevelDb (play (preset, loop), settled) - reference;
        // The limit holds in both directions: with the init at -20 dB, a preset at -16.5 dB or at
        // -23.5 dB fails.
        EXPECT_LT (std::abs (difference), 3.0) << preset.getRelativePathFrom (presetFolder) << ": " << difference << " dB";
    }
}
