#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// A 32-bit float WAV file as the host tool writes it.
struct FloatWav
{
    int numChannels = 0;
    std::vector<std::vector<float>> channels;

    size_t numFrames() const { return channels.empty() ? 0 : channels[0].size(); }
};

std::optional<FloatWav> readFloatWav (const std::filesystem::path& file);

double rms (const std::vector<float>& samples);
double rmsOfDifference (const std::vector<float>& a, const std::vector<float>& b);
