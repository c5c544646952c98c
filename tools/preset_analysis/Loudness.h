#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
// Loudness in LUFS of samples [begin, end) of a mono signal: K-weighted mean square as in
// ITU-R BS.1770, without its gating. The weighting filters run from the signal's first sample.
double ungatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate);
} // namespace preset_analysis
