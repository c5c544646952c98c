#pragma once

#include "tools/preset_analysis/PresetMeasurement.h"
#include "tools/preset_analysis/RecordedMeasurement.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_analysis
{
// The preset every other one is measured against.
constexpr const char* referencePresetPath = "Factory/00 - Clean Init.vnpreset";

struct MeasuredPreset
{
    juce::String path; // relative to the preset folder, with the extension
    PresetMeasurement measurement;
};

// Every ".vnpreset" file below the folder, in the order of their relative paths, rendered on
// several threads (each render has a processor of its own).
std::vector<MeasuredPreset> measurePresetFolder (const juce::File& folder, const MeasurementSettings& settings);

struct RecordedPreset
{
    juce::String path;
    RecordedMeasurement measurement;
};

// The same on the recorded material.
std::vector<RecordedPreset> measurePresetFolderOnRecordings (const juce::File& folder, const RecordedSession& session);

// Index of the reference preset in the list, or -1.
int indexOfReference (const std::vector<MeasuredPreset>& presets);

struct Neighbour
{
    size_t index;
    double distance;
};

// The other preset whose fingerprint lies nearest.
Neighbour closestOther (const std::vector<MeasuredPreset>& presets, size_t index);

// The file name without the folder and the extension.
juce::String titleOf (const juce::String& path);
juce::String titleOf (const MeasuredPreset& preset);
} // namespace preset_analysis
