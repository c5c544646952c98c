/*
 * Turns a preset file into a set of figures by rendering each prepared material through it and
 * analysing the output. prepareMaterials runs once, and its takes then serve any number of
 * measurePreset calls, which only read them. The rendered output lines up with the take's input,
 * so materialLength separates material from silence in both. Sines yield harmonics, while the
 * other materials extend the fingerprint.
 */
#include "tools/preset_analysis/PresetMeasurement.h"

#include "tools/preset_analysis/Loudness.h"
#include "tools/preset_analysis/PresetRendering.h"
#include "tools/preset_analysis/TruePeak.h"

#include <cmath>

namespace preset_analysis
{
namespace
{
// The second half of the sine, cut to whole periods of 100 Hz (and so of 1 kHz).
HarmonicContent harmonicsOfSine (const std::vector<float>& output, const MaterialTake& take, double sampleRate)
{
    const auto period = (size_t) std::lround (sampleRate / 100.0);
    // Whole periods keep the fundamental from leaking into the harmonics' bins. At 44.1 kHz a
    // period is 441 samples, so a sine of 22050 samples gives 11025 / 441 = 25 periods, and the
    // span starts at sample 11025.
    const size_t length = take.materialLength / 2 / period * period;
    return analyseHarmonics (output, take.materialLength - length, length, sineFrequency (take.material), sampleRate);
}
} // namespace

std::vector<MaterialTake> prepareMaterials (const MeasurementSettings& settings)
{
    std::vector<MaterialTake> takes;

    for (const auto material : settings.materials)
    {
        auto input = generateMaterial (material, isSine (material) ? settings.sineSeconds : settings.musicSeconds,
                                       settings.sampleRate);
        // Taken before the resize, as it marks where the silence begins.
        const auto length = input.size();
        input.resize (length + (size_t) (settings.silenceSeconds * settings.sampleRate), 0.0f);
        takes.push_back ({ material, std::move (input), length });
    }

    return takes;
}

PresetMeasurement measurePreset (const juce::File& preset, const std::vector<MaterialTake>& takes,
                                 const MeasurementSettings& settings)
{
    PresetMeasurement result;
    const double rate = settings.sampleRate;

    for (const auto& take : takes)
    {
        const auto output = renderThroughPreset (preset, take.input, rate, (size_t) (settings.prerollSeconds * rate));
        MaterialMeasures measures { take.material,
                                    ungatedLoudness (output, 0, take.materialLength, rate),
                                    toDbfs (truePeak (output)),
                                    clampHits (output),
                                    analyseSilenceTail (output, take.materialLength, rate),
                                    {} };

        if (isSine (take.material))
            measures.harmonics = harmonicsOfSine (output, take, rate);
        else
            appendBandLevels (result.fingerprint, output, 0, take.materialLength, rate);

        result.materials.push_back (measures);
    }

    return result;
}

std::vector<double> loudnessAgainst (const PresetMeasurement& preset, const PresetMeasurement& reference)
{
    std::vector<double> differences;

    // Entries are paired by index: the reference must hold at least as many materials, in the same
    // order.
    for (size_t i = 0; i < preset.materials.size(); ++i)
        differences.push_back (preset.materials[i].loudnessLufs - reference.materials[i].loudnessLufs);

    return differences;
}
} // namespace preset_analysis
