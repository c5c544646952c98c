#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_analysis
{
// Real instruments and a real voice: the General MIDI parts that fluidsynth rendered at build time
// (tools/gm_parts, FluidR3 sound font) and words recorded by a person (alsa-utils' channel-test
// voices), all at 48 kHz.
constexpr double recordedSampleRate = 48000.0;
constexpr double clipSeconds = 5.0;        // each clip is cut here, with a short fade
constexpr double noiseSeconds = 2.0;       // white noise after the clip
constexpr double noiseLevelDbfs = -90.0;   // its RMS
constexpr double silenceSeconds = 3.0;     // digital silence after the noise
constexpr double inputLevelsLufs[] { -12.0, -18.0, -30.0 };
// True peaks are held this far above the clip's loudness, as mastered material has them, so that
// a clip peaks at -3 dBTP at -12 LUFS: room for the peaks that the crossovers' phase adds.
constexpr double peakAboveLoudnessDb = 9.0;

// The bass part holds A1 for its second bar; this span of the clip lies inside that note.
constexpr double sustainedBassNoteHz = 55.0;
constexpr double sustainedBassBeginSeconds = 2.3;
constexpr double sustainedBassEndSeconds = 3.9;

struct RecordedClip
{
    juce::String name;
    std::vector<float> samples; // mono, at recordedSampleRate, at most clipSeconds long
};

// "piano", "finger bass", "drums", "guitar", "string pad", "mix" and "speech", in that order. A
// file that is missing or not at 48 kHz leaves its clip empty.
std::vector<RecordedClip> loadRecordedClips (const juce::File& partsFolder, const juce::File& speechFolder);

// One clip at one level, as a preset meets it.
struct RecordedTake
{
    size_t clip;        // index into the clips
    double levelLufs;   // integrated loudness of the clip
    std::vector<float> input; // the clip, the noise, the silence
    size_t clipEnd, noiseEnd;
};

// Every clip at every level of inputLevelsLufs, clip by clip.
std::vector<RecordedTake> makeRecordedTakes (const std::vector<RecordedClip>& clips);

// The quiet noise the transfer measure plays (RMS -30 dBFS, 4 s).
std::vector<float> transferProbe();
} // namespace preset_analysis
