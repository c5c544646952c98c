#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
// ITU-R BS.1770-4 gating: blocks of 400 ms every 100 ms, an absolute gate at -70 LUFS and a
// relative gate 10 LU below the loudness of the blocks above the absolute one.
constexpr double absoluteGateLufs = -70.0;
constexpr double relativeGateLu = -10.0;
// What gatedLoudness reads when no block passes the absolute gate.
constexpr double silenceLufs = -120.0;

// Loudness in LUFS of samples [begin, end) of a mono signal: K-weighted mean square as in
// ITU-R BS.1770, without its gating. The weighting filters run from the signal's first sample.
double ungatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate);

// Integrated loudness in LUFS of samples [begin, end), gated as BS.1770-4 says.
double gatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate);

// RMS level in dBFS of each whole second of samples [begin, end), unweighted: a preset that mutes
// the quiet moments shows there even when the loud ones carry the integrated loudness.
std::vector<double> rmsWindowsDbfs (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate);
} // namespace preset_analysis
