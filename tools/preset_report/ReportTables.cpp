/*
 * Builds the complete report: the title, the section on recorded material, then the settings and
 * tables for the generated material. The writers append to one stream, so their order in
 * writeReport is the order on the page. A material's position in the settings also indexes a
 * preset's measured materials, so the settings must be those that the presets were measured with.
 * Differences from the clean init rest on indexOfReference, where a negative result means that
 * there is none.
 */
#include "tools/preset_report/ReportTables.h"

#include "tools/preset_report/RecordingTables.h"
#include "tools/preset_report/ReportFormat.h"

#include <cmath>
#include <functional>
#include <string>

using namespace preset_analysis;

namespace
{
using Cell = std::function<std::string (const MeasuredPreset&, size_t material)>;

// One column per material of the given kind.
void writePerMaterialTable (std::ostream& out, const std::vector<MeasuredPreset>& presets,
                            const MeasurementSettings& settings, bool sines, const Cell& cell)
{
    std::vector<std::string> columns;
    std::vector<size_t> materials;

    // With `sines` set, all materials get a column; otherwise the sines are left out. The original
    // positions are kept next to the names because skipping shifts the columns: for a drum loop, a
    // sine and a mix, the columns without sines are the materials 0 and 2.
    for (size_t m = 0; m < settings.materials.size(); ++m)
        if (sines || ! isSine (settings.materials[m]))
        {
            columns.push_back (materialName (settings.materials[m]));
            materials.push_back (m);
        }

    writeTableHeader (out, columns);

    for (const auto& preset : presets)
    {
        out << "| " << titleOf (preset) << " |";
        for (const auto m : materials)
            out << ' ' << cell (preset, m) << " |";
        out << '\n';
    }

    out << '\n';
}

// The figures are read from the settings and constants, so the text follows when those change. The
// block size and the channel count are plain text and have to be kept in step by hand.
void writeSettings (std::ostream& out, const MeasurementSettings& settings)
{
    out << "Each preset plays each material through a new processor (mono, " << settings.sampleRate
        << " Hz, 512-sample blocks, after " << settings.prerollSeconds << " s of silence): "
        << settings.musicSeconds << " s of each musical material (peak " << materialPeakDbfs << " dBFS), "
        << settings.sineSeconds << " s of each sine (" << sineLevelDbfs << " dBFS), then "
        << settings.silenceSeconds << " s of silence.\n\n";
}

void writeLoudness (std::ostream& out, const std::vector<MeasuredPreset>& presets, const MeasurementSettings& settings)
{
    const auto reference = indexOfReference (presets);
    out << "## Loudness against the clean init (LU)\n\n"
           "K-weighted as in ITU-R BS.1770, without gating, over the material.\n\n";
    writePerMaterialTable (out, presets, settings, true, [&] (const MeasuredPreset& preset, size_t m)
    {
        // This test has to come before the cast below, which would turn a negative index into a
        // huge one. The table keeps its shape without an init, with "?" in the cells.
        if (reference < 0)
            return std::string ("?");
        // loudnessAgainst compares two whole measurements and gives one value per material, from
        // which the cell picks its own.
        const auto difference = loudnessAgainst (preset.measurement, presets[(size_t) reference].measurement)[m];
        return formatNumber ("%+.1f", difference);
    });
}

void writePeaks (std::ostream& out, const std::vector<MeasuredPreset>& presets, const MeasurementSettings& settings)
{
    out << "## True peak (dBTP, 4x oversampled) and clamp hits (samples at full scale)\n\n";
    writePerMaterialTable (out, presets, settings, true, [] (const MeasuredPreset& preset, size_t m)
    {
        const auto& measures = preset.measurement.materials[m];
        return formatDecibels (measures.truePeakDbtp) + " / " + std::to_string (measures.clampHits);
    });
}

// The three figures in a cell follow the order of the text above the table: offset, residual,
// ring-out. An offset and a residual are kept apart because a steady offset is no sound, and the
// ring-out ignores it as well.
void writeSilence (std::ostream& out, const std::vector<MeasuredPreset>& presets, const MeasurementSettings& settings)
{
    out << "## The silence after the material\n\n"
           "DC and residual level (dBFS) over the last second of the silence, and the ring-out time (s) until "
           "10 ms windows stay below "
        << ringOutThresholdDbfs << " dBFS around their mean.\n\n";
    writePerMaterialTable (out, presets, settings, true, [] (const MeasuredPreset& preset, size_t m)
    {
        const auto& tail = preset.measurement.materials[m].tail;
        return formatDecibels (tail.dcDbfs) + " / " + formatDecibels (tail.residualDbfs) + " / " + formatNumber ("%.2f", tail.ringOutSeconds);
    });
}

void writeHarmonics (std::ostream& out, const std::vector<MeasuredPreset>& presets, const MeasurementSettings& settings)
{
    std::vector<std::string> columns;
    std::vector<size_t> sines;

    // A sine adds two columns but one entry to `sines`. The row loop below therefore writes two
    // cells per entry, in the same order, or the figures would slip under the wrong heads.
    for (size_t m = 0; m < settings.materials.size(); ++m)
        if (isSine (settings.materials[m]))
        {
            columns.push_back (std::string ("THD ") + materialName (settings.materials[m]) + " (%)");
            columns.push_back (std::string ("even/odd ") + materialName (settings.materials[m]) + " (dB)");
            sines.push_back (m);
        }

    out << "## Harmonics of the sines\n\n"
           "THD: harmonics 2 to 10 against the fundamental. Even/odd: power of the even harmonics against the odd ones.\n\n";
    writeTableHeader (out, columns);

    for (const auto& preset : presets)
    {
        out << "| " << titleOf (preset) << " |";
        for (const auto m : sines)
        {
            const auto& harmonics = preset.measurement.materials[m].harmonics;
            // Small distortion gets three decimals, as one would hide it: 0.034 % prints as 0.034
            // instead of 0.0, while 2.34 % prints as 2.3.
            out << ' ' << formatNumber (harmonics.thdPercent < 0.1 ? "%.3f" : "%.1f", harmonics.thdPercent) << " | "
                << formatDecibels (harmonics.evenOverOddDb) << " |";
        }
        out << '\n';
    }

    out << '\n';
}

void writeFingerprints (std::ostream& out, const std::vector<MeasuredPreset>& presets)
{
    const auto reference = indexOfReference (presets);
    out << "## Spectral fingerprint\n\n"
           "Third-octave band levels of each musical material relative to their own mean (so independent of level); "
           "distances are the RMS difference over all bands, in dB.\n\n";
    writeTableHeader (out, { "from the clean init (dB)", "closest other preset", "its distance (dB)" });

    // The loop runs over indices because closestOther needs the preset's position to tell it from
    // the others, and its result is again a position in the same list.
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto closest = closestOther (presets, i);
        // The sign is tested before the cast, so a missing init isn't used as an index.
        const auto fromInit = reference < 0 ? 0.0 : fingerprintDistance (presets[i].measurement.fingerprint,
                                                                          presets[(size_t) reference].measurement.fingerprint);
        out << "| " << titleOf (presets[i]) << " | " << formatNumber ("%.2f", fromInit) << " | "
            << titleOf (presets[closest.index]) << " | " << formatNumber ("%.2f", closest.distance) << " |\n";
    }

    out << '\n';
}
} // namespace

// The two lists are separate measurements of the presets, one per kind of material, and are not
// matched with each other. The writers start their tables with second-level headings, so the
// first-level heading of a part has to be written before they are called.
void writeReport (std::ostream& out, const std::vector<RecordedPreset>& recorded, const RecordedSession& session,
                  const std::vector<MeasuredPreset>& presets, const MeasurementSettings& settings)
{
    out << "# Factory preset report\n\n"
           "Generated from the source folder by the tool that the build makes in tools/preset_report (the build also "
           "renders the recorded material it plays):\n\n"
           "    build/release/tools/preset_report/zarvelin_preset_report_artefacts/Release/zarvelin_preset_report "
           "resources/presets > resources/presets/REPORT.md\n\n"
           "# On recorded material\n\n";
    writeRecordingReport (out, recorded, session);
    out << "# On generated material\n\n";
    writeSettings (out, settings);
    writeLoudness (out, presets, settings);
    writePeaks (out, presets, settings);
    writeSilence (out, presets, settings);
    writeHarmonics (out, presets, settings);
    writeFingerprints (out, presets);
}
