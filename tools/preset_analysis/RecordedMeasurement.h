#pragma once

#include "tools/preset_analysis/RecordedMaterial.h"
#include "tools/preset_analysis/ThirdOctaveFingerprint.h"
#include "tools/preset_analysis/Transfer.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_analysis
{
// The material every preset plays, made once.
struct RecordedSession
{
    std::vector<RecordedClip> clips;
    std::vector<RecordedTake> takes;
    std::vector<float> probe;
};

RecordedSession prepareRecordedSession (const juce::File& partsFolder, const juce::File& speechFolder);

struct TakeMeasures
{
    double loudnessLufs;                // gated, over the clip
    std::vector<double> windowRmsDbfs;  // each second of the clip
    double truePeakDbtp;                // over the whole take
    size_t clampHits;
    double noiseRmsDbfs, noiseDcDbfs;   // the noise passage's second half: RMS around the mean, and the mean
    double silencePeakDbfs;             // the last second of the silence
    double ringOutSeconds;              // from the clip's end until the output stays below -60 dBFS
};

struct RecordedMeasurement
{
    std::vector<TakeMeasures> takes;   // in the session's order
    std::vector<double> transferDb;    // bandTransferDb of the probe
    double subOctaveShareDb;           // the octave below the held bass note, -18 LUFS take
    Fingerprint mixFingerprint;        // the mix at -18 LUFS
};

RecordedMeasurement measureOnRecordings (const juce::File& preset, const RecordedSession& session);

// Index of the take of clip `clip` at `levelLufs`.
size_t takeIndex (const RecordedSession& session, size_t clip, double levelLufs);
size_t clipIndex (const RecordedSession& session, const juce::String& name);
} // namespace preset_analysis
