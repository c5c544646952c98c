/*
 * Measures what remains in a signal after its input stops: the offset and residual of the last
 * second, and the time until the output stays quiet. Both rest on momentsOf, which takes the mean
 * out first, so a constant offset doesn't count as ringing.
 */
#include "tools/preset_analysis/SilenceTail.h"

#include <algorithm>
#include <cmath>

namespace preset_analysis
{
Moments momentsOf (const std::vector<float>& signal, size_t begin, size_t end)
{
    double sum = 0.0, sumOfSquares = 0.0;

    for (size_t i = begin; i < end; ++i)
    {
        sum += signal[i];
        sumOfSquares += (double) signal[i] * signal[i];
    }

    const double count = (double) std::max<size_t> (1, end - begin);
    const double mean = sum / count;
    // Rounding can push the variance of a constant signal just below zero, and the root would then
    // be NaN.
    return { mean, std::sqrt (std::max (0.0, sumOfSquares / count - mean * mean)) };
}

double toDbfs (double linear)
{
    // The added 1e-12 keeps the logarithm finite: an input of 0 gives -240 dB.
    return 20.0 * std::log10 (std::abs (linear) + 1.0e-12);
}

SilenceTail analyseSilenceTail (const std::vector<float>& signal, size_t silenceBegin, double sampleRate)
{
    const size_t end = signal.size();
    const size_t lastSecond = std::max (silenceBegin, end - std::min (end, (size_t) sampleRate));
    const auto settled = momentsOf (signal, lastSecond, end);

    const auto window = (size_t) (0.01 * sampleRate);
    const double threshold = std::pow (10.0, ringOutThresholdDbfs / 20.0);
    size_t rungOutAt = silenceBegin;

    // The last loud window decides, so a quiet gap before a later burst doesn't end the ring-out.
    for (size_t start = silenceBegin; start + window <= end; start += window)
        if (momentsOf (signal, start, start + window).rmsAroundMean >= threshold)
            rungOutAt = start + window;

    return { toDbfs (settled.mean), toDbfs (settled.rmsAroundMean), (double) (rungOutAt - silenceBegin) / sampleRate };
}
} // namespace preset_analysis
