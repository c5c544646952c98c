#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
// Third-octave band levels in dB, each material's levels taken relative to their own mean, so
// that the fingerprint shows the shape of the sound and not its level.
using Fingerprint = std::vector<double>;

// Appends the band levels of samples [begin, end) to `fingerprint`.
void appendBandLevels (Fingerprint& fingerprint, const std::vector<float>& signal, size_t begin, size_t end,
                       double sampleRate);

// RMS of the band-by-band difference, in dB.
double fingerprintDistance (const Fingerprint& a, const Fingerprint& b);
} // namespace preset_analysis
