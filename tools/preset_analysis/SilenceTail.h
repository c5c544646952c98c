#pragma once

#include <cstddef>
#include <vector>

namespace preset_analysis
{
struct SilenceTail
{
    double dcDbfs;         // mean of the last second of the silence
    double residualDbfs;   // RMS of the last second around that mean
    double ringOutSeconds; // from the end of the input until the output stays below the threshold
};

// Level below which a tail counts as rung out (RMS of 10 ms windows around their mean).
constexpr double ringOutThresholdDbfs = -60.0;

// What the output does in samples [silenceBegin, end), after the input fell silent there.
SilenceTail analyseSilenceTail (const std::vector<float>& signal, size_t silenceBegin, double sampleRate);

double toDbfs (double linear);

struct Moments
{
    double mean, rmsAroundMean;
};

// Mean of samples [begin, end) and their RMS around it.
Moments momentsOf (const std::vector<float>& signal, size_t begin, size_t end);
} // namespace preset_analysis
