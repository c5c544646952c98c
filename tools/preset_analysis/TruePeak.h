#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
// The largest magnitude of the signal between and on its samples, found by 4x oversampling.
double truePeak (const std::vector<float>& signal);

// Samples whose magnitude reaches `ceiling`: the output clamp sits at 1.
size_t clampHits (const std::vector<float>& signal, float ceiling = 0.999f);
} // namespace preset_analysis
