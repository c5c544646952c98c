/*
 * Reduces a span of sound to the shape of its spectrum, so that two presets can be compared by
 * timbre. Samples become a power spectrum, the spectrum becomes third-octave levels, and
 * appendBandLevels limits and centres these before adding them to the caller's list. Repeated
 * calls build one long fingerprint, and fingerprintDistance then compares two of them position by
 * position.
 */
#include "tools/preset_analysis/ThirdOctaveFingerprint.h"

#include "tools/preset_analysis/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace preset_analysis
{
namespace
{
constexpr size_t frameSize = 8192;
constexpr double lowestBandCentre = 50.0;
constexpr double highestBandCentre = 16000.0;
// Bands more than this far below the loudest one count as this far: a band the material leaves
// empty says nothing about the preset.
constexpr double bandRangeDb = 60.0;

// Mean power per FFT bin over Hann-windowed frames that overlap by half.
std::vector<double> averagePowerSpectrum (const std::vector<float>& signal, size_t begin, size_t end)
{
    // Bins from DC to Nyquist are enough, as the upper half of a real signal's spectrum mirrors
    // them.
    std::vector<double> power (frameSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame (frameSize);

    // Samples that don't fill a last frame are left out: 88200 samples give 20 frames. A span
    // shorter than one frame leaves the spectrum at zero.
    for (size_t start = begin; start + frameSize <= end; start += frameSize / 2)
    {
        for (size_t i = 0; i < frameSize; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) frameSize);
            // The whole frame is refilled each time because forwardFft overwrites it.
            frame[i] = signal[start + i] * window;
        }

        forwardFft (frame);

        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm (frame[k]);
    }

    return power;
}

std::vector<double> thirdOctaveLevelsDb (const std::vector<double>& power, double sampleRate)
{
    std::vector<double> levels;
    const double binWidth = sampleRate / (double) frameSize;

    // The steps land at about 16127 Hz rather than 16000, so the 1 % margin is needed to include
    // the 26th and highest band.
    for (double centre = lowestBandCentre; centre <= highestBandCentre * 1.01; centre *= std::pow (2.0, 1.0 / 3.0))
    {
        // Band edges lie a sixth of an octave either side of the centre. At 44.1 kHz a bin is 5.38
        // Hz wide, so the 50 Hz band from 44.5 to 56.1 Hz takes bins 9 and 10.
        const auto first = (size_t) std::ceil (centre * std::pow (2.0, -1.0 / 6.0) / binWidth);
        const auto last = std::min (power.size() - 1, (size_t) std::floor (centre * std::pow (2.0, 1.0 / 6.0) / binWidth));
        double sum = 0.0;

        for (size_t k = first; k <= last; ++k)
            sum += power[k];

        levels.push_back (10.0 * std::log10 (sum + 1.0e-30));
    }

    return levels;
}
} // namespace

void appendBandLevels (Fingerprint& fingerprint, const std::vector<float>& signal, size_t begin, size_t end,
                       double sampleRate)
{
    auto levels = thirdOctaveLevelsDb (averagePowerSpectrum (signal, begin, end), sampleRate);
    const double floor = *std::max_element (levels.begin(), levels.end()) - bandRangeDb;

    // Limiting comes before the mean, or a single empty band near -300 dB would drag the mean down
    // and shift all the others.
    for (auto& level : levels)
        level = std::max (level, floor);

    const double mean = std::accumulate (levels.begin(), levels.end(), 0.0) / (double) levels.size();

    for (const auto level : levels)
        fingerprint.push_back (level - mean);
}

double fingerprintDistance (const Fingerprint& a, const Fingerprint& b)
{
    // Only the common length is compared, and an empty fingerprint gives a distance of 0.
    const size_t n = std::min (a.size(), b.size());
    double sum = 0.0;

    for (size_t i = 0; i < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);

    return n > 0 ? std::sqrt (sum / (double) n) : 0.0;
}
} // namespace preset_analysis
