/*
 * Runs the signal through two biquads in series, a shelf and then a high-pass, and turns the mean
 * square of the result into a level. The filters carry state from sample to sample, so each call
 * builds new ones and feeds them in signal order. Their coefficients are worked out from the
 * sample rate.
 */
#include "tools/preset_analysis/Loudness.h"

#include <cmath>

namespace preset_analysis
{
namespace
{
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The head-related high shelf of the K weighting, for any sample rate.
Biquad highShelf (double sampleRate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan (M_PI * f0 / sampleRate);
    // The shelf's linear gain, about 1.585, is reached at Nyquist; at DC the filter's gain is 1.
    const double vh = std::pow (10.0, gainDb / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

// The weighting's second-order high-pass near 38 Hz.
Biquad lowCut (double sampleRate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan (M_PI * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}
} // namespace

double ungatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate)
{
    auto shelf = highShelf (sampleRate);
    auto cut = lowCut (sampleRate);
    double sum = 0.0;

    for (size_t i = 0; i < end && i < signal.size(); ++i)
    {
        const double weighted = cut.process (shelf.process (signal[i]));

        // Samples before begin only bring the filters into their running state and don't count
        // towards the sum.
        if (i >= begin)
            sum += weighted * weighted;
    }

    const double meanSquare = end > begin ? sum / (double) (end - begin) : 0.0;
    // The small term makes digital silence come out as about -200.7 instead of minus infinity.
    return -0.691 + 10.0 * std::log10 (meanSquare + 1.0e-20);
}
} // namespace preset_analysis
