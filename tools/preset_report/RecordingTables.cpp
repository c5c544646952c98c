/*
 * Writes the part of the report on recorded material: a paragraph on how it was made, then tables
 * with one row per preset. A take's index is looked up in the session and used directly on a
 * preset's takes, so the presets must have been measured with that same session. Loudness, notches
 * and the sub-octave are given against the init that initOf finds, while peaks, noise and silence
 * are absolute.
 */
#include "tools/preset_report/RecordingTables.h"

#include "tools/preset_report/ReportFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace preset_analysis;

namespace
{
using TakeCell = std::function<std::string (const RecordedPreset&, size_t take)>;

// Without a preset at the reference path the first one stands in, and the differences are then
// relative to it. The list must not be empty, and the result refers into it, so it is valid only
// as long as the list is.
const RecordedMeasurement& initOf (const std::vector<RecordedPreset>& presets)
{
    const auto found = std::find_if (presets.begin(), presets.end(), [] (const auto& p) { return p.path == referencePresetPath; });
    return (found == presets.end() ? presets.front() : *found).measurement;
}

// One column per clip, for the takes at `levelLufs`.
void writePerClipTable (std::ostream& out, const std::vector<RecordedPreset>& presets, const RecordedSession& session,
                        double levelLufs, const TakeCell& cell)
{
    std::vector<std::string> columns;
    for (const auto& clip : session.clips)
        columns.push_back (clip.name.toStdString());
    writeTableHeader (out, columns);

    for (const auto& preset : presets)
    {
        out << "| " << titleOf (preset.path) << " |";
        // The cell function receives the index of a take, not of a clip, since a clip has a take
        // for each level.
        for (size_t c = 0; c < session.clips.size(); ++c)
            out << ' ' << cell (preset, takeIndex (session, c, levelLufs)) << " |";
        out << '\n';
    }
    out << '\n';
}

// The result is 0 or negative: seconds in which the preset is louder than the init don't offset
// the others. With init windows at -20 and -30 dB and the preset's at -21 and -45 dB, the drops
// are 1 and 15, and the result is -15. Windows beyond the shorter of the two lists are ignored.
double quietestSecondAgainst (const TakeMeasures& mine, const TakeMeasures& init)
{
    double drop = 0.0;
    for (size_t w = 0; w < mine.windowRmsDbfs.size() && w < init.windowRmsDbfs.size(); ++w)
        drop = std::max (drop, init.windowRmsDbfs[w] - mine.windowRmsDbfs[w]);
    return -drop;
}

// Durations and the noise level come from the constants, but the three loudness levels are spelled
// out in the text. The tables below look up takes at those same levels, so a change to them has to
// be made in both places.
void writeMaterial (std::ostream& out)
{
    out << "## Recorded material\n\n"
           "General MIDI parts written by tools/gm_parts (piano, finger bass, drum kit, clean guitar, string pad, their "
           "mix; two bars at 120 BPM) and rendered at build time by fluidsynth with the FluidR3 GM sound font (reverb and "
           "chorus off, 48 kHz), and four words recorded by a person (alsa-utils' channel-test voices). Each clip is cut "
           "to " << clipSeconds << " s, its true peaks limited to " << peakAboveLoudnessDb << " dB above its loudness, and played at -12, "
           "-18 and -30 LUFS (BS.1770-4, gated), followed by " << noiseSeconds << " s of white noise at "
        << noiseLevelDbfs << " dBFS RMS and " << silenceSeconds << " s of digital silence; mono, 512-sample blocks, a "
           "new processor per take after 0.3 s of silence.\n\n";
}

void writeLevels (std::ostream& out, const std::vector<RecordedPreset>& presets, const RecordedSession& session)
{
    const auto& init = initOf (presets);
    out << "## Loudness against the clean init at -18 LUFS input (LU)\n\n"
           "Integrated loudness over the clip, gated as in ITU-R BS.1770-4.\n\n";
    // One index serves both sides, so preset and init are compared on the same clip at the same
    // input level. A take at -16.5 LUFS against the init's -18.2 shows as +1.7.
    writePerClipTable (out, presets, session, -18.0, [&] (const RecordedPreset& preset, size_t t)
    { return formatNumber ("%+.1f", preset.measurement.takes[t].loudnessLufs - init.takes[t].loudnessLufs); });

    out << "## Loudness against the clean init at -30 LUFS input (LU), and the quietest second (dB)\n\n"
           "The second figure is the largest drop of a one-second RMS window against the init's same second: "
           "where a preset mutes quiet moments.\n\n";
    writePerClipTable (out, presets, session, -30.0, [&] (const RecordedPreset& preset, size_t t)
    {
        const auto& mine = preset.measurement.takes[t];
        return formatNumber ("%+.1f", mine.loudnessLufs - init.takes[t].loudnessLufs) + " / "
               + formatNumber ("%+.1f", quietestSecondAgainst (mine, init.takes[t]));
    });
}

// These figures are not taken against the init, because clamping depends on the absolute level.
// The loudest of the three input levels is used, where the clamp is most likely to be reached.
void writePeaks (std::ostream& out, const std::vector<RecordedPreset>& presets, const RecordedSession& session)
{
    out << "## True peak (dBTP) and clamp hits at -12 LUFS input\n\n";
    writePerClipTable (out, presets, session, -12.0, [] (const RecordedPreset& preset, size_t t)
    {
        const auto& measures = preset.measurement.takes[t];
        return formatDecibels (measures.truePeakDbtp) + " / " + std::to_string (measures.clampHits);
    });
}

void writeNoiseAndSilence (std::ostream& out, const std::vector<RecordedPreset>& presets, const RecordedSession& session)
{
    // The ring-out column comes from this single take, unlike the other three columns, which hold
    // the highest value over all takes of the preset.
    const auto drums = takeIndex (session, clipIndex (session, "drums"), -18.0);
    out << "## The noise floor and the silence\n\n"
           "The loudest of all takes: RMS around the mean and the mean (DC) over the second half of the noise passage, "
           "and the peak of the last second of the silence (dBFS); the ring-out after the drums at -18 LUFS (s).\n\n";
    writeTableHeader (out, { "noise RMS", "noise DC", "silence peak", "ring-out (s)" });

    for (const auto& preset : presets)
    {
        // The starting value lies below the -200 dB under which formatDecibels prints "-inf", so
        // it can't show up as a figure. The three maxima are independent and may come from
        // different takes.
        double rms = -400.0, dc = -400.0, silence = -400.0;
        for (const auto& take : preset.measurement.takes)
        {
            rms = std::max (rms, take.noiseRmsDbfs);
            dc = std::max (dc, take.noiseDcDbfs);
            silence = std::max (silence, take.silencePeakDbfs);
        }
        out << "| " << titleOf (preset.path) << " | " << formatDecibels (rms) << " | " << formatDecibels (dc) << " | "
            << formatDecibels (silence) << " | " << formatNumber ("%.2f", preset.measurement.takes[drums].ringOutSeconds)
            << " |\n";
    }
    out << '\n';
}

void writeResponse (std::ostream& out, const std::vector<RecordedPreset>& presets)
{
    const auto& init = initOf (presets);
    // The largest deviation from 0 dB in either direction: bands at +0.02 and -0.05 dB give 0.05.
    // It tells the reader how flat the baseline of the notch figures is.
    double initDeviation = 0.0;
    for (const auto band : init.transferDb)
        initDeviation = std::max (initDeviation, std::abs (band));

    out << "## Response, sub-octave and distance on the mix\n\n"
           "Response: output over input power of 4 s of white noise at -30 dBFS RMS in sixth-octave bands from 20 Hz to "
           "20 kHz, against the init's; a notch is a band below the lower of the highest bands within an octave on either "
           "side. The clean init itself lies within "
        << formatNumber ("%.2f", initDeviation)
        << " dB of the input. Sub-octave: power in the octave below the held A1 of the bass (-18 LUFS) against the "
           "init's, each as a share of the whole. Distance: RMS difference of the mix's third-octave band levels "
           "(-18 LUFS), from the init and to the closest other preset.\n\n";
    writeTableHeader (out, { "deepest notch (dB)", "at (Hz)", "sub-octave (dB)", "from the init (dB)", "closest other",
                             "its distance (dB)" });

    for (const auto& preset : presets)
    {
        const auto notch = deepestNotch (preset.measurement.transferDb, init.transferDb);
        // The preset itself has distance 0 and would win the search, so it is left out by address,
        // which also works if two entries share a path. Of equally close presets the first one is
        // kept. With a single preset the pointer stays null and the name cell is left empty.
        const RecordedPreset* closest = nullptr;
        double closestDistance = 1.0e9;
        for (const auto& other : presets)
        {
            const auto distance = fingerprintDistance (preset.measurement.mixFingerprint, other.measurement.mixFingerprint);
            if (&other != &preset && distance < closestDistance)
            {
                closest = &other;
                closestDistance = distance;
            }
        }
        // The sub-octave figure is a difference of two shares, so a plain change of gain cancels
        // out: a share of -30 dB against the init's -42 dB gives +12.0.
        out << "| " << titleOf (preset.path) << " | " << formatNumber ("%.1f", notch.depthDb) << " | "
            << formatNumber ("%.0f", notch.frequencyHz) << " | "
            << formatNumber ("%+.1f", preset.measurement.subOctaveShareDb - init.subOctaveShareDb) << " | "
            << formatNumber ("%.2f", fingerprintDistance (preset.measurement.mixFingerprint, init.mixFingerprint)) << " | "
            << (closest != nullptr ? titleOf (closest->path) : juce::String()) << " | "
            << formatNumber ("%.2f", closestDistance) << " |\n";
    }
    out << '\n';
}
} // namespace

// The presets must not be empty, because writeLevels and writeResponse both pick their init from
// them. The description goes first, as the tables rely on the levels and passages it explains.
void writeRecordingReport (std::ostream& out, const std::vector<RecordedPreset>& presets, const RecordedSession& session)
{
    writeMaterial (out);
    writeLevels (out, presets, session);
    writePeaks (out, presets, session);
    writeNoiseAndSilence (out, presets, session);
    writeResponse (out, presets);
}
