/*
 * Estimates the peak of the continuous waveform by interpolating three points between neighbouring
 * samples and keeping the largest magnitude. The filter table is computed once and shared by later
 * calls. Both functions work on linear values, with any conversion to dB left to the caller.
 */
#include "tools/preset_analysis/TruePeak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace preset_analysis
{
namespace
{
constexpr int factor = 4;
constexpr int tapsPerPhase = 48;

using Phase = std::array<double, tapsPerPhase>;

// Hann-windowed sinc interpolators for the positions 1/4, 2/4 and 3/4 between two samples.
std::array<Phase, factor> interpolationPhases()
{
    std::array<Phase, factor> phases {};
    const double halfLength = tapsPerPhase / 2.0;

    for (int p = 0; p < factor; ++p)
        for (int t = 0; t < tapsPerPhase; ++t)
        {
            // The distance from the tap's sample to the wanted point, in samples. It must match
            // the index calculation in truePeak: tap 23 is the sample at or just before that
            // point.
            const double x = (t - halfLength + 1) - (double) p / factor;
            const double sinc = x == 0.0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
            const double window = 0.5 + 0.5 * std::cos (M_PI * x / halfLength);
            phases[(size_t) p][(size_t) t] = sinc * window;
        }

    return phases;
}
} // namespace

double truePeak (const std::vector<float>& signal)
{
    // Initialisation of a local static is thread-safe, which matters as presets are measured in
    // parallel.
    static const auto phases = interpolationPhases();
    const long n = (long) signal.size();
    double peak = 0.0;

    for (long i = 0; i < n; ++i)
    {
        // The samples themselves cover phase 0, so the loop below starts at 1. A sine at a quarter
        // of the sample rate can have samples of only ±0.707 while its midpoints come close to 1.
        peak = std::max (peak, (double) std::abs (signal[(size_t) i]));

        for (int p = 1; p < factor; ++p)
        {
            double value = 0.0;

            for (int t = 0; t < tapsPerPhase; ++t)
            {
                const long index = i + t - tapsPerPhase / 2 + 1;

                // Taps beyond either end count as silence.
                if (index >= 0 && index < n)
                    value += phases[(size_t) p][(size_t) t] * signal[(size_t) index];
            }

            peak = std::max (peak, std::abs (value));
        }
    }

    return peak;
}

size_t clampHits (const std::vector<float>& signal, float ceiling)
{
    // Counts single samples, not runs, and includes those exactly at the ceiling.
    return (size_t) std::count_if (signal.begin(), signal.end(), [ceiling] (float x) { return std::abs (x) >= ceiling; });
}
} // namespace preset_analysis
