#include "tools/preset_analysis/RecordedMeasurement.h"

#include "tools/preset_analysis/Loudness.h"
#include "tools/preset_analysis/PresetRendering.h"
#include "tools/preset_analysis/SilenceTail.h"
#include "tools/preset_analysis/TruePeak.h"

#include <algorithm>
#include <cmath>

namespace preset_analysis
{
namespace
{
constexpr double prerollSeconds = 0.3;
constexpr double mixLevelLufs = -18.0;

size_t seconds (double s)
{
    return (size_t) (s * recordedSampleRate);
}

std::vector<float> render (const juce::File& preset, const std::vector<float>& input)
{
    return renderThroughPreset (preset, input, recordedSampleRate, seconds (prerollSeconds));
}

double peakDbfs (const std::vector<float>& signal, size_t begin, size_t end)
{
    float peak = 0.0f;

    for (size_t i = begin; i < end; ++i)
        peak = std::max (peak, std::abs (signal[i]));

    return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -400.0;
}

TakeMeasures measureTake (const std::vector<float>& output, const RecordedTake& take)
{
    const auto rate = recordedSampleRate;
    const auto noise = momentsOf (output, (take.clipEnd + take.noiseEnd) / 2, take.noiseEnd);
    return { gatedLoudness (output, 0, take.clipEnd, rate),
             rmsWindowsDbfs (output, 0, take.clipEnd, rate),
             toDbfs (truePeak (output)),
             clampHits (output),
             toDbfs (noise.rmsAroundMean),
             toDbfs (noise.mean),
             peakDbfs (output, output.size() - seconds (1.0), output.size()),
             analyseSilenceTail (output, take.clipEnd, rate).ringOutSeconds };
}
} // namespace

RecordedSession prepareRecordedSession (const juce::File& partsFolder, const juce::File& speechFolder)
{
    RecordedSession session;
    session.clips = loadRecordedClips (partsFolder, speechFolder);
    session.takes = makeRecordedTakes (session.clips);
    session.probe = transferProbe();
    return session;
}

size_t clipIndex (const RecordedSession& session, const juce::String& name)
{
    for (size_t c = 0; c < session.clips.size(); ++c)
        if (session.clips[c].name == name)
            return c;

    return session.clips.size();
}

size_t takeIndex (const RecordedSession& session, size_t clip, double levelLufs)
{
    for (size_t t = 0; t < session.takes.size(); ++t)
        if (session.takes[t].clip == clip && session.takes[t].levelLufs == levelLufs)
            return t;

    return session.takes.size();
}

RecordedMeasurement measureOnRecordings (const juce::File& preset, const RecordedSession& session)
{
    RecordedMeasurement result {};
    const auto bass = takeIndex (session, clipIndex (session, "finger bass"), mixLevelLufs);
    const auto mix = takeIndex (session, clipIndex (session, "mix"), mixLevelLufs);

    for (size_t t = 0; t < session.takes.size(); ++t)
    {
        const auto& take = session.takes[t];
        const auto output = render (preset, take.input);
        result.takes.push_back (measureTake (output, take));

        if (t == bass)
            result.subOctaveShareDb = bandShareDb (output, seconds (sustainedBassBeginSeconds),
                                                   seconds (sustainedBassEndSeconds), sustainedBassNoteHz / 2 / std::sqrt (2.0),
                                                   sustainedBassNoteHz / std::sqrt (2.0), recordedSampleRate);
        if (t == mix)
            appendBandLevels (result.mixFingerprint, output, 0, take.clipEnd, recordedSampleRate);
    }

    const auto probed = render (preset, session.probe);
    result.transferDb = bandTransferDb (session.probe, probed, 0, probed.size(), recordedSampleRate);
    return result;
}
} // namespace preset_analysis
