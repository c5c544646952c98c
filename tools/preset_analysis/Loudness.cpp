#include "tools/preset_analysis/Loudness.h"

#include <algorithm>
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

std::vector<double> kWeighted (const std::vector<float>& signal, size_t end, double sampleRate)
{
    auto shelf = highShelf (sampleRate);
    auto cut = lowCut (sampleRate);
    std::vector<double> weighted (std::min (end, signal.size()));

    for (size_t i = 0; i < weighted.size(); ++i)
        weighted[i] = cut.process (shelf.process (signal[i]));

    return weighted;
}

double meanSquareToLufs (double meanSquare)
{
    return -0.691 + 10.0 * std::log10 (meanSquare + 1.0e-20);
}

double meanSquare (const std::vector<double>& weighted, size_t begin, size_t end)
{
    double sum = 0.0;

    for (size_t i = begin; i < end; ++i)
        sum += weighted[i] * weighted[i];

    return end > begin ? sum / (double) (end - begin) : 0.0;
}

// Mean of the blocks' mean squares whose loudness is above `gateLufs`, or -1 when none is.
double meanAboveGate (const std::vector<double>& blocks, double gateLufs)
{
    double sum = 0.0;
    size_t count = 0;

    for (const auto block : blocks)
        if (meanSquareToLufs (block) > gateLufs)
        {
            sum += block;
            ++count;
        }

    return count > 0 ? sum / (double) count : -1.0;
}
} // namespace

double ungatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate)
{
    const auto weighted = kWeighted (signal, end, sampleRate);
    return meanSquareToLufs (meanSquare (weighted, std::min (begin, weighted.size()), weighted.size()));
}

double gatedLoudness (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate)
{
    const auto weighted = kWeighted (signal, end, sampleRate);
    const auto blockLength = (size_t) std::lround (0.4 * sampleRate);
    const auto step = blockLength / 4;
    std::vector<double> blocks;

    for (size_t start = begin; start + blockLength <= weighted.size(); start += step)
        blocks.push_back (meanSquare (weighted, start, start + blockLength));

    const double absolutelyGated = meanAboveGate (blocks, absoluteGateLufs);

    if (absolutelyGated < 0.0)
        return silenceLufs;

    const double relativelyGated = meanAboveGate (blocks, meanSquareToLufs (absolutelyGated) + relativeGateLu);
    return meanSquareToLufs (relativelyGated < 0.0 ? absolutelyGated : relativelyGated);
}

std::vector<double> rmsWindowsDbfs (const std::vector<float>& signal, size_t begin, size_t end, double sampleRate)
{
    const auto length = (size_t) std::lround (sampleRate);
    std::vector<double> windows;

    for (size_t start = begin; start + length <= std::min (end, signal.size()); start += length)
    {
        double sum = 0.0;

        for (size_t i = start; i < start + length; ++i)
            sum += (double) signal[i] * signal[i];

        windows.push_back (10.0 * std::log10 (sum / (double) length + 1.0e-24));
    }

    return windows;
}
} // namespace preset_analysis
