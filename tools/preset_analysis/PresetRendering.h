#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace preset_analysis
{
// Plays a mono signal through a new processor (mono in and out, 512-sample blocks) with the preset
// file opened. `prerollSamples` of silence run first, so that every smoothed value has reached the
// preset's, and are not returned.
std::vector<float> renderThroughPreset (const juce::File& preset, const std::vector<float>& input, double sampleRate,
                                        size_t prerollSamples);
} // namespace preset_analysis
