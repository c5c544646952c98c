#pragma once

#include "tools/preset_analysis/PresetLibrary.h"

#include <ostream>

// The report as Markdown tables, one row per preset: the measures on recorded material, then on
// generated material.
void writeReport (std::ostream& out, const std::vector<preset_analysis::RecordedPreset>& recorded,
                  const preset_analysis::RecordedSession& session,
                  const std::vector<preset_analysis::MeasuredPreset>& presets,
                  const preset_analysis::MeasurementSettings& settings);
