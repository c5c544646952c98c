/*
 * Synthesises a repeating stereo riff from summed sines. Each sample's time selects a note and the
 * position within it, the tone is computed from these alone, and each finished channel is then
 * scaled to a common peak.
 */
#include "DemoSignal.h"

#include <cmath>

namespace
{
constexpr double riffFrequencies[] = { 110.0, 130.81, 146.83, 164.81, 146.83, 130.81, 98.0, 110.0 };
constexpr double noteSeconds = 0.5;
constexpr int numHarmonics = 8;
constexpr float channelPeak = 0.5f;

// One plucked tone: harmonics falling off as 1 / k^brightness, a 5 ms attack and an exponential decay.
double pluck (double frequency, double time, double brightness)
{
    constexpr double twoPi = 6.283185307179586;
    double sum = 0.0;
    for (int k = 1; k <= numHarmonics; ++k)
        sum += std::sin (twoPi * frequency * k * time) / std::pow ((double) k, brightness);
    const auto attack = std::min (1.0, time / 0.005);
    // By the end of a half-second note the level has fallen to exp(-2), about 0.14.
    return sum * attack * std::exp (-4.0 * time);
}

void normalise (juce::AudioBuffer<float>& buffer, int channel)
{
    const auto peak = buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    // A silent channel is left as it is, which avoids dividing by 0.
    if (peak > 0.0f)
        buffer.applyGain (channel, 0, buffer.getNumSamples(), channelPeak / peak);
}
} // namespace

juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds)
{
    const auto numSamples = juce::jmax (1, juce::roundToInt (sampleRate * seconds));
    const auto numNotes = (int) std::size (riffFrequencies);
    const double brightness[] = { 1.0, 1.4 }; // the right channel is a little darker

    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int channel = 0; channel < 2; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto time = i / sampleRate;
            const auto note = (int) (time / noteSeconds);
            // The eight notes last 4 s and then start again. At 1.2 s the note is 2, so 146.83 Hz
            // sounds, 0.2 s after its start.
            const auto frequency = riffFrequencies[note % numNotes];
            samples[i] = (float) pluck (frequency, time - note * noteSeconds, brightness[channel]);
        }
        normalise (buffer, channel);
    }
    return buffer;
}
