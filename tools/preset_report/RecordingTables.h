#pragma once

#include "tools/preset_analysis/PresetLibrary.h"

#include <ostream>

// The measures on recorded material as Markdown tables, one row per preset.
void writeRecordingReport (std::ostream& out, const std::vector<preset_analysis::RecordedPreset>& presets,
                           const preset_analysis::RecordedSession& session);
