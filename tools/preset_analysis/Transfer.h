#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
// Sixth-octave bands from 20 Hz to 20 kHz.
std::vector<double> transferBandCentres();

// `seconds` of white noise with an RMS of `levelDbfs`, the same on every run and machine.
std::vector<float> whiteNoise (double seconds, double sampleRate, double levelDbfs, unsigned seed);

// Output power over input power in each band, in dB, over samples [begin, end) of both: the
// level-independent response of what turned `input` into `output`.
std::vector<double> bandTransferDb (const std::vector<float>& input, const std::vector<float>& output, size_t begin,
                                    size_t end, double sampleRate);

struct Notch
{
    double depthDb;     // how far the band lies below the lower of the highest bands within an
                        // octave on either side of it; 0 where there is no dip
    double frequencyHz; // the band's centre
};

// The deepest dip of `transfer` against `reference` (both from bandTransferDb): a notch that the
// preset adds, while slopes, shelves and band limits give none.
Notch deepestNotch (const std::vector<double>& transfer, const std::vector<double>& reference);

// Mean of `transfer` against `reference` over the bands whose centres lie in [lowHz, highHz].
double meanTransferBetween (const std::vector<double>& transfer, const std::vector<double>& reference, double lowHz,
                            double highHz);

// The power of samples [begin, end) in the band [lowHz, highHz] against the span's whole power, in dB.
double bandShareDb (const std::vector<float>& signal, size_t begin, size_t end, double lowHz, double highHz,
                    double sampleRate);
} // namespace preset_analysis
