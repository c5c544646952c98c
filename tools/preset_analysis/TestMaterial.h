#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace preset_analysis
{
enum class Material
{
    drumLoop,
    bassLine,
    pluckedLine,
    vowels,
    mix,
    sine100Hz,
    sine1kHz,
};

const char* materialName (Material material);
bool isSine (Material material);
double sineFrequency (Material material);

// Peak of the musical materials; the sines have an amplitude of -12 dBFS.
constexpr double materialPeakDbfs = -6.0;
constexpr double sineLevelDbfs = -12.0;

// `seconds` of mono material, the same on every run and machine.
std::vector<float> generateMaterial (Material material, double seconds, double sampleRate);
} // namespace preset_analysis
