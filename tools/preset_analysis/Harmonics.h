#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
struct HarmonicContent
{
    double thdPercent;   // harmonics 2 to 10 (below Nyquist) against the fundamental, by amplitude
    double evenOverOddDb; // power of the even harmonics against the odd ones from the third up
};

// Harmonics of `fundamentalHz` in samples [begin, begin + length); the span should hold a whole
// number of periods.
HarmonicContent analyseHarmonics (const std::vector<float>& signal, size_t begin, size_t length,
                                  double fundamentalHz, double sampleRate);
} // namespace preset_analysis
