/*
 * Measures the overtones of a known fundamental by correlating the span with a cosine and a sine
 * at each frequency, then sums the powers into an even and an odd group from which both results
 * come.
 */
#include "tools/preset_analysis/Harmonics.h"

#include <cmath>

namespace preset_analysis
{
namespace
{
constexpr int highestHarmonic = 10;
constexpr double powerFloor = 1.0e-30;

// Power of one frequency component over the span (a single-bin DFT).
double componentPower (const std::vector<float>& signal, size_t begin, size_t length, double frequency, double sampleRate)
{
    const double step = 2.0 * M_PI * frequency / sampleRate;
    double re = 0.0, im = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const double x = signal[begin + i];
        re += x * std::cos (step * (double) i);
        im -= x * std::sin (step * (double) i);
    }

    // The factor 2 / length turns the correlation into a peak amplitude: a sine of amplitude 0.5
    // over whole periods gives 0.5 here and a power of 0.25.
    const double amplitude = 2.0 * std::sqrt (re * re + im * im) / (double) length;
    return amplitude * amplitude;
}
} // namespace

HarmonicContent analyseHarmonics (const std::vector<float>& signal, size_t begin, size_t length,
                                  double fundamentalHz, double sampleRate)
{
    const double fundamental = componentPower (signal, begin, length, fundamentalHz, sampleRate);
    double even = 0.0, odd = 0.0;

    for (int h = 2; h <= highestHarmonic && h * fundamentalHz < sampleRate / 2.0; ++h)
        (h % 2 == 0 ? even : odd) += componentPower (signal, begin, length, h * fundamentalHz, sampleRate);

    // The floor keeps silence or a missing group of harmonics from dividing by zero or taking the
    // logarithm of zero.
    return { 100.0 * std::sqrt ((even + odd) / (fundamental + powerFloor)),
             10.0 * std::log10 ((even + powerFloor) / (odd + powerFloor)) };
}
} // namespace preset_analysis
