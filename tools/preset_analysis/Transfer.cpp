/*
 * Compares the spectra of an input and an output in sixth-octave bands, and reads dips, averages
 * and band shares from the result. powerSpectrum adds up windowed FFT frames, powerInBand sums the
 * bins of a band, and bandTransferDb divides output by input. Index b stands for the centre at b
 * in transferBandCentres, so deepestNotch and meanTransferBetween need vectors of that length and
 * order.
 */
#include "tools/preset_analysis/Transfer.h"

#include "tools/preset_analysis/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace preset_analysis
{
namespace
{
constexpr size_t frameSize = 32768;
constexpr int bandsPerOctave = 6;
constexpr double lowestCentre = 20.0;
constexpr double highestCentre = 20000.0;
// A band more than this far below the loudest one counts as this far: a gated or filtered band
// reads as deep, not as minus infinity.
constexpr double transferRangeDb = 80.0;

// The Hann-windowed frames overlap by half and are summed, not averaged, so the scale grows with
// the length of the span. Ratios between spectra of equally long spans are what carries meaning.
// Samples that don't fill a last frame are left out, and a span shorter than one frame gives all
// zeros.
std::vector<double> powerSpectrum (const std::vector<float>& signal, size_t begin, size_t end)
{
    std::vector<double> power (frameSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame (frameSize);

    for (size_t start = begin; start + frameSize <= end; start += frameSize / 2)
    {
        for (size_t i = 0; i < frameSize; ++i)
            frame[i] = signal[start + i] * (0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) frameSize));

        forwardFft (frame);

        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm (frame[k]);
    }

    return power;
}

// Counts the bins whose frequency lies inside the band. At 48 kHz a bin is about 1.46 Hz wide, so
// the 20 Hz band, from 18.9 to 21.2 Hz, holds bins 13 and 14. The upper end is cut at the last
// bin, half the sample rate.
double powerInBand (const std::vector<double>& power, double lowHz, double highHz, double sampleRate)
{
    const double binWidth = sampleRate / (double) frameSize;
    const auto first = (size_t) std::ceil (lowHz / binWidth);
    const auto last = std::min (power.size() - 1, (size_t) std::floor (highHz / binWidth));
    double sum = 0.0;

    for (size_t k = first; k <= last; ++k)
        sum += power[k];

    return sum;
}

double edgeRatio()
{
    // Half a band, 2^(1/12) or about 1.06, on either side of a centre makes neighbouring bands
    // meet without a gap.
    return std::pow (2.0, 0.5 / bandsPerOctave);
}
} // namespace

std::vector<double> transferBandCentres()
{
    std::vector<double> centres;
    // 6 * log2 (1000) is 59.8 and rounds to 60, which gives 61 centres, the last at 20480 Hz.
    const auto count = (int) std::lround (bandsPerOctave * std::log2 (highestCentre / lowestCentre));

    for (int b = 0; b <= count; ++b)
        centres.push_back (lowestCentre * std::pow (2.0, (double) b / bandsPerOctave));

    return centres;
}

std::vector<float> whiteNoise (double seconds, double sampleRate, double levelDbfs, unsigned seed)
{
    std::vector<float> noise ((size_t) (seconds * sampleRate));
    // Uniform in [-1, 1) has an RMS of 1/sqrt(3).
    const double scale = std::sqrt (3.0) * std::pow (10.0, levelDbfs / 20.0);
    std::uint32_t state = seed;

    for (auto& x : noise)
    {
        // The unsigned arithmetic wraps at 32 bits, which makes the sequence repeatable for a
        // seed. The low bits of such a generator vary least, so the upper 24 are used: divided by
        // 2^23 they span [0, 2), and less 1 they span [-1, 1).
        state = state * 1664525u + 1013904223u;
        x = (float) (scale * ((double) (state >> 8) / (double) (1u << 23) - 1.0));
    }

    return noise;
}

std::vector<double> bandTransferDb (const std::vector<float>& input, const std::vector<float>& output, size_t begin,
                                    size_t end, double sampleRate)
{
    const auto in = powerSpectrum (input, begin, end);
    const auto out = powerSpectrum (output, begin, end);
    std::vector<double> transfer;

    for (const auto centre : transferBandCentres())
    {
        const double low = centre / edgeRatio(), high = centre * edgeRatio();
        // The small addend avoids a division by zero and a logarithm of zero; a band that is empty
        // on both sides reads 0 dB.
        transfer.push_back (10.0 * std::log10 ((powerInBand (out, low, high, sampleRate) + 1.0e-30)
                                               / (powerInBand (in, low, high, sampleRate) + 1.0e-30)));
    }

    return transfer;
}

Notch deepestNotch (const std::vector<double>& transfer, const std::vector<double>& reference)
{
    std::vector<double> difference;

    for (size_t b = 0; b < transfer.size(); ++b)
        difference.push_back (transfer[b] - reference[b]);

    const double floor = *std::max_element (difference.begin(), difference.end()) - transferRangeDb;

    for (auto& d : difference)
        d = std::max (d, floor);

    const auto centres = transferBandCentres();
    Notch deepest { 0.0, 0.0 };

    // The two outermost bands are skipped because they have neighbours on one side only.
    for (size_t b = 1; b + 1 < difference.size(); ++b)
    {
        // Starting from the band itself keeps the depth from going negative. On a falling slope
        // nothing above exceeds the band, so the depth is 0; with peaks of 0 and -3 dB around a
        // band at -20 dB it is 17.
        double below = difference[b], above = difference[b];

        for (size_t k = 1; k <= (size_t) bandsPerOctave; ++k)
        {
            if (b >= k)
                below = std::max (below, difference[b - k]);
            if (b + k < difference.size())
                above = std::max (above, difference[b + k]);
        }

        const double depth = std::min (below, above) - difference[b];

        if (depth > deepest.depthDb)
            deepest = { depth, centres[b] };
    }

    return deepest;
}

double meanTransferBetween (const std::vector<double>& transfer, const std::vector<double>& reference, double lowHz,
                            double highHz)
{
    const auto centres = transferBandCentres();
    double sum = 0.0;
    int count = 0;

    for (size_t b = 0; b < centres.size(); ++b)
        if (centres[b] >= lowHz && centres[b] <= highHz)
        {
            sum += transfer[b] - reference[b];
            ++count;
        }

    return count > 0 ? sum / count : 0.0;
}

double bandShareDb (const std::vector<float>& signal, size_t begin, size_t end, double lowHz, double highHz,
                    double sampleRate)
{
    const auto power = powerSpectrum (signal, begin, end);
    return 10.0 * std::log10 ((powerInBand (power, lowHz, highHz, sampleRate) + 1.0e-30)
                              / (powerInBand (power, 0.0, sampleRate / 2.0, sampleRate) + 1.0e-30));
}
} // namespace preset_analysis
