#include "tools/preset_analysis/RecordedMaterial.h"

#include "tools/preset_analysis/Loudness.h"
#include "tools/preset_analysis/SilenceTail.h"
#include "tools/preset_analysis/TruePeak.h"
#include "tools/preset_analysis/Transfer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace preset_analysis
{
namespace
{
constexpr double fadeSeconds = 0.2;
constexpr unsigned noiseSeed = 90;
constexpr unsigned probeSeed = 30;
constexpr double limiterHalfWindowSeconds = 0.002;

// The words spoken one after the other, each file with the room noise it was recorded with.
const char* const spokenWords[] { "Front_Center.wav", "Front_Left.wav", "Rear_Right.wav", "Side_Left.wav" };

const std::pair<const char*, const char*> partFiles[] {
    { "piano", "piano.wav" },   { "finger bass", "finger-bass.wav" }, { "drums", "drums.wav" },
    { "guitar", "guitar.wav" }, { "string pad", "string-pad.wav" },   { "mix", "mix.wav" },
};

// The channels' mean, or nothing when the file is not a 48 kHz WAV file.
std::vector<float> readMono (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr || reader->sampleRate != recordedSampleRate || reader->lengthInSamples > (1 << 24))
        return {};

    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    std::vector<float> mono ((size_t) buffer.getNumSamples(), 0.0f);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] += buffer.getSample (channel, (int) i) / (float) buffer.getNumChannels();

    return mono;
}

// Cut to clipSeconds with a raised-cosine fade-out before the cut.
std::vector<float> cutToClip (std::vector<float> samples)
{
    const auto length = (size_t) (clipSeconds * recordedSampleRate);

    if (samples.size() <= length)
        return samples;

    samples.resize (length);
    const auto fade = (size_t) (fadeSeconds * recordedSampleRate);

    for (size_t i = 0; i < fade; ++i)
        samples[length - 1 - i] *= (float) (0.5 - 0.5 * std::cos (M_PI * (double) i / (double) fade));

    return samples;
}

double loudnessOf (const std::vector<float>& clip)
{
    return gatedLoudness (clip, 0, clip.size(), recordedSampleRate);
}

// A look-ahead limiter: the gain each sample needs to stay under the ceiling, its minimum over a
// window around each sample, then that averaged over the same window, never exceeds what any
// sample needs.
void limitPeaks (std::vector<float>& clip, double ceiling)
{
    const auto half = (size_t) (limiterHalfWindowSeconds * recordedSampleRate);
    const auto n = clip.size();
    std::vector<double> needed (n), held (n);

    for (size_t i = 0; i < n; ++i)
        needed[i] = std::min (1.0, ceiling / std::max (1.0e-12, (double) std::abs (clip[i])));

    for (size_t i = 0; i < n; ++i)
        held[i] = *std::min_element (needed.begin() + (long) (i - std::min (i, half)),
                                     needed.begin() + (long) std::min (n, i + half + 1));

    for (size_t i = 0; i < n; ++i)
    {
        const auto first = i - std::min (i, half), last = std::min (n, i + half + 1);
        clip[i] *= (float) (std::accumulate (held.begin() + (long) first, held.begin() + (long) last, 0.0)
                            / (double) (last - first));
    }
}

// Limiting lowers the loudness, and peaks between the samples stand above the sample peaks: each
// round lowers the ceiling by what is still over.
std::vector<float> mastered (std::vector<float> clip)
{
    for (int round = 0; round < 8 && ! clip.empty(); ++round)
    {
        const double overDb = toDbfs (truePeak (clip)) - loudnessOf (clip) - peakAboveLoudnessDb;

        if (overDb <= 0.0)
            break;

        const auto samplePeak = std::abs (*std::max_element (clip.begin(), clip.end(), [] (float a, float b)
                                                             { return std::abs (a) < std::abs (b); }));
        limitPeaks (clip, samplePeak * std::pow (10.0, -(overDb + 0.05) / 20.0));
    }

    return clip;
}

std::vector<float> spokenSentence (const juce::File& speechFolder)
{
    std::vector<float> sentence;

    for (const auto* word : spokenWords)
    {
        const auto samples = readMono (speechFolder.getChildFile (word));
        if (samples.empty())
            return {};
        sentence.insert (sentence.end(), samples.begin(), samples.end());
    }

    return sentence;
}

RecordedTake levelled (const RecordedClip& clip, size_t index, double levelLufs)
{
    RecordedTake take { index, levelLufs, clip.samples, clip.samples.size(), 0 };
    const auto gain = (float) std::pow (10.0, (levelLufs - loudnessOf (clip.samples)) / 20.0);
    for (auto& x : take.input)
        x *= gain;

    const auto noise = whiteNoise (noiseSeconds, recordedSampleRate, noiseLevelDbfs, noiseSeed);
    take.input.insert (take.input.end(), noise.begin(), noise.end());
    take.noiseEnd = take.input.size();
    take.input.resize (take.input.size() + (size_t) (silenceSeconds * recordedSampleRate), 0.0f);
    return take;
}
} // namespace

std::vector<RecordedClip> loadRecordedClips (const juce::File& partsFolder, const juce::File& speechFolder)
{
    std::vector<RecordedClip> clips;

    for (const auto& [name, file] : partFiles)
        clips.push_back ({ name, mastered (cutToClip (readMono (partsFolder.getChildFile (file)))) });

    clips.push_back ({ "speech", mastered (cutToClip (spokenSentence (speechFolder))) });
    return clips;
}

std::vector<RecordedTake> makeRecordedTakes (const std::vector<RecordedClip>& clips)
{
    std::vector<RecordedTake> takes;

    for (size_t c = 0; c < clips.size(); ++c)
        for (const auto level : inputLevelsLufs)
            takes.push_back (levelled (clips[c], c, level));

    return takes;
}

std::vector<float> transferProbe()
{
    return whiteNoise (4.0, recordedSampleRate, -30.0, probeSeed);
}
} // namespace preset_analysis
