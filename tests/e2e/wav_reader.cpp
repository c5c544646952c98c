/*
 * Reads a WAV file whole, walks its chunks and splits the interleaved 32-bit samples into one
 * vector per channel. The format chunk must come before the data chunk, because the channel count
 * is needed to divide the samples up. The level functions then measure one channel or compare two,
 * with rms computed as the difference from silence.
 */
#include "wav_reader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
uint32_t readLittleEndian (const std::vector<char>& bytes, size_t offset, size_t width)
{
    // The lowest byte comes first: 80 BB 00 00 gives 0xBB80 = 48000.
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= (uint32_t) (unsigned char) bytes[offset + i] << (8 * i);
    return value;
}

bool hasTag (const std::vector<char>& bytes, size_t offset, const char* tag)
{
    return offset + 4 <= bytes.size() && std::memcmp (bytes.data() + offset, tag, 4) == 0;
}
} // namespace

std::optional<FloatWav> readFloatWav (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
    if (! hasTag (bytes, 0, "RIFF") || ! hasTag (bytes, 8, "WAVE"))
        return std::nullopt;

    FloatWav wav;
    int bitsPerSample = 0;
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
    for (size_t chunk = 12; chunk + 8 <= bytes.size();)
    {
        const auto size = (size_t) readLittleEndian (bytes, chunk + 4, 4);
        const auto body = chunk + 8;
        if (body + size > bytes.size())
            return std::nullopt;

        if (hasTag (bytes, chunk, "fmt "))
        {
            wav.numChannels = (int) readLittleEndian (bytes, body + 2, 2);
            bitsPerSample = (int) readLittleEndian (bytes, body + 14, 2);
        }
        else if (hasTag (bytes, chunk, "data"))
        {
            // Without an earlier format chunk both values are still 0, so the file is refused here
            // and the division below never sees zero channels.
            if (wav.numChannels < 1 || bitsPerSample != 32)
                return std::nullopt;
            // Stereo data of 384000 bytes gives 384000 / 8 = 48000 frames; an incomplete last
            // frame is dropped.
            const auto numFrames = size / (4 * (size_t) wav.numChannels);
            wav.channels.assign ((size_t) wav.numChannels, std::vector<float> (numFrames));
            for (size_t frame = 0; frame < numFrames; ++frame)
                for (size_t channel = 0; channel < (size_t) wav.numChannels; ++channel)
                    std::memcpy (&wav.channels[channel][frame], bytes.data() + body + 4 * (frame * wav.numChannels + channel), 4);
            return wav;
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a size of
        // 3 takes up 4.
        chunk = body + size + (size & 1);
    }
    return std::nullopt;
}

double rms (const std::vector<float>& samples)
{
    return rmsOfDifference (samples, std::vector<float> (samples.size(), 0.0f));
}

double rmsOfDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += ((double) a[i] - b[i]) * ((double) a[i] - b[i]);
    // An empty first vector gives 0 and avoids dividing by zero.
    return a.empty() ? 0.0 : std::sqrt (sum / (double) a.size());
}
