#pragma once

#include "tools/preset_analysis/Harmonics.h"
#include "tools/preset_analysis/SilenceTail.h"
#include "tools/preset_analysis/ThirdOctaveFingerprint.h"
#include "tools/preset_analysis/TestMaterial.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_analysis
{
struct MeasurementSettings
{
    double sampleRate = 44100.0;
    double musicSeconds = 2.0;
    double sineSeconds = 0.5;
    double silenceSeconds = 2.5;
    double prerollSeconds = 0.3;
    std::vector<Material> materials { Material::drumLoop, Material::bassLine, Material::pluckedLine, Material::vowels,
                                      Material::mix, Material::sine100Hz, Material::sine1kHz };
};

// One material and the silence after it, generated once for every preset.
struct MaterialTake
{
    Material material;
    std::vector<float> input; // the material followed by the silence
    size_t materialLength;
};

std::vector<MaterialTake> prepareMaterials (const MeasurementSettings& settings);

struct MaterialMeasures
{
    Material material;
    double loudnessLufs;   // over the material, ungated
    double truePeakDbtp;   // over the material and the silence
    size_t clampHits;
    SilenceTail tail;
    HarmonicContent harmonics; // sines only: over the second half of the sine
};

struct PresetMeasurement
{
    std::vector<MaterialMeasures> materials; // in the settings' order
    Fingerprint fingerprint;                 // of the musical materials
};

PresetMeasurement measurePreset (const juce::File& preset, const std::vector<MaterialTake>& takes,
                                 const MeasurementSettings& settings);

// Loudness of each material against the reference's, in LU, in the settings' order.
std::vector<double> loudnessAgainst (const PresetMeasurement& preset, const PresetMeasurement& reference);
} // namespace preset_analysis
