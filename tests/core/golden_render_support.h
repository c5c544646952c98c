#pragma once

// The pieces of the golden-render test: its input signal, the hash of a render, the stored
// table of hashes (one line a render: patch name, sample rate, block size, hash) and the search for
// the first place where two renders differ.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace golden
{
// 64-bit FNV-1a over the little-endian bytes of each float, the same on every machine.
class Fnv1a
{
public:
    void add (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        for (int byte = 0; byte < 4; ++byte)
            addByte ((bits >> (8 * byte)) & 0xffu);
    }

    std::uint64_t value() const { return hash; }

private:
    void addByte (std::uint32_t byte)
    {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }

    std::uint64_t hash = 0xcbf29ce484222325ull;
};

// xorshift32: a noise burst that no library version can change.
class NoiseSource
{
public:
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) ((double) state / 4294967295.0 * 2.0 - 1.0);
    }

private:
    std::uint32_t state = 0x2545f491u;
};

// A stereo signal in four parts, placed at fractions of its length: three sines per channel whose
// level fades in and then drops (for envelopes and the compressor), a noise burst, an impulse, and
// silence. Peak about -6 dBFS.
inline juce::AudioBuffer<float> testSignal (int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    const int sinesEnd = length * 6 / 10;
    const int levelDrop = length * 3 / 10;
    const int noiseEnd = length * 8 / 10;
    const double fadeIn = 0.02 * rate;
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int c = 0; c < channels; ++c)
    {
        const double low = c == 0 ? 110.0 : 165.0;
        for (int i = 0; i < sinesEnd; ++i)
        {
            const double t = (double) i / rate;
            const double level = std::min (1.0, (double) i / fadeIn) * (i < levelDrop ? 1.0 : 0.25);
            const double sines = 0.3 * std::sin (twoPi * low * t) + 0.1 * std::sin (twoPi * 1250.0 * t + c)
                               + 0.05 * std::sin (twoPi * 7300.0 * t);
            buffer.setSample (c, i, (float) (level * sines));
        }
    }

    NoiseSource noise;
    for (int i = sinesEnd; i < noiseEnd; ++i)
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, i, 0.5f * noise.next());

    for (int c = 0; c < channels; ++c)
        buffer.setSample (c, noiseEnd + c, 0.5f);
    return buffer;
}

struct RenderKey
{
    std::string patch;
    int rate;
    int blockSize;

    bool operator< (const RenderKey& other) const
    {
        return std::tie (patch, rate, blockSize) < std::tie (other.patch, other.rate, other.blockSize);
    }
};

inline std::string describe (const RenderKey& key)
{
    return "\"" + key.patch + "\" at " + std::to_string (key.rate) + " Hz in blocks of " + std::to_string (key.blockSize);
}

inline std::string hexadecimal (std::uint64_t hash)
{
    std::ostringstream text;
    text << std::hex << std::setw (16) << std::setfill ('0') << hash;
    return text.str();
}

using HashTable = std::map<RenderKey, std::uint64_t>;

// A line is the patch name (which may hold spaces), the rate, the block size and the hash in hexadecimal.
// Lines that do not read as such are skipped; `malformedLines` counts them.
inline HashTable readTable (const std::string& path, int& malformedLines)
{
    HashTable table;
    malformedLines = 0;
    std::ifstream file (path);
    for (std::string line; std::getline (file, line);)
    {
        if (line.empty())
            continue;
        std::istringstream fields (line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back (word);
        if (words.size() < 4)
        {
            ++malformedLines;
            continue;
        }
        std::string name = words[0];
        for (size_t w = 1; w + 3 < words.size(); ++w)
            name += " " + words[w];
        try
        {
            const RenderKey key { name, std::stoi (words[words.size() - 3]), std::stoi (words[words.size() - 2]) };
            table[key] = std::stoull (words.back(), nullptr, 16);
        }
        catch (const std::exception&)
        {
            ++malformedLines;
        }
    }
    return table;
}

inline bool writeTable (const std::string& path, const std::vector<RenderKey>& order, const HashTable& hashes)
{
    std::ofstream file (path, std::ios::trunc);
    for (const auto& key : order)
        if (const auto found = hashes.find (key); found != hashes.end())
            file << key.patch << ' ' << key.rate << ' ' << key.blockSize << ' ' << hexadecimal (found->second) << '\n';
    return bool (file);
}

// The output of one render and the meters after each of its blocks.
struct Render
{
    juce::AudioBuffer<float> output;
    // Meter readings (HIGH, MID, LOW, input left and right, output left and right, gain reduction)
    // after the block that ends at each sample count.
    std::map<int, std::array<float, 8>> metersAfter;
};

inline std::string exactly (float value)
{
    char text[32];
    std::snprintf (text, sizeof text, "%.9g", (double) value);
    return text;
}

// "block b, sample s of the block (n of the render)" by the blocks of `render`.
inline std::string placeOf (const Render& render, int sample)
{
    int block = 0;
    int blockStart = 0;
    for (const auto& entry : render.metersAfter)
    {
        if (entry.first > sample)
            break;
        ++block;
        blockStart = entry.first;
    }
    return "block " + std::to_string (block) + ", sample " + std::to_string (sample - blockStart) + " of the block ("
           + std::to_string (sample) + " of the render)";
}

// Where `render` first differs from `reference`, within the samples both hold and at the block ends
// both share (the chain's output does not depend on where the host's blocks end); empty when
// nothing differs there.
inline std::string firstDifference (const Render& render, const Render& reference)
{
    static const char* const meterNames[] = { "HIGH", "MID", "LOW", "input left", "input right",
                                              "output left", "output right", "gain reduction" };
    const int channels = std::min (render.output.getNumChannels(), reference.output.getNumChannels());
    const int length = std::min (render.output.getNumSamples(), reference.output.getNumSamples());
    int firstSample = length;
    int firstChannel = 0;
    for (int i = 0; i < length && firstSample == length; ++i)
        for (int c = 0; c < channels; ++c)
            if (render.output.getSample (c, i) != reference.output.getSample (c, i))
            {
                firstSample = i;
                firstChannel = c;
                break;
            }

    int block = 0;
    for (const auto& [end, meters] : render.metersAfter)
    {
        if (end > firstSample)
            break;
        const auto other = reference.metersAfter.find (end);
        for (size_t m = 0; other != reference.metersAfter.end() && m < meters.size(); ++m)
            if (meters[m] != other->second[m])
                return std::string ("the ") + meterNames[m] + " meter after block " + std::to_string (block) + ": "
                       + exactly (meters[m]) + " against " + exactly (other->second[m]);
        ++block;
    }

    if (firstSample == length)
        return {};
    return placeOf (render, firstSample) + ", channel " + (firstChannel == 0 ? "left" : "right") + ": "
           + exactly (render.output.getSample (firstChannel, firstSample)) + " against "
           + exactly (reference.output.getSample (firstChannel, firstSample));
}

// Renders kept in a folder for later runs to be compared with: the output, then the meters.
inline bool writeRender (const juce::File& file, const Render& render)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    out.writeInt (render.output.getNumChannels());
    out.writeInt (render.output.getNumSamples());
    for (int c = 0; c < render.output.getNumChannels(); ++c)
        out.write (render.output.getReadPointer (c), sizeof (float) * (size_t) render.output.getNumSamples());
    out.writeInt ((int) render.metersAfter.size());
    for (const auto& [end, meters] : render.metersAfter)
    {
        out.writeInt (end);
        for (float meter : meters)
            out.writeFloat (meter);
    }
    return out.getStatus().wasOk();
}

inline bool readRender (const juce::File& file, Render& render)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    const int channels = in.readInt();
    const int length = in.readInt();
    if (channels <= 0 || channels > 2 || length <= 0 || in.getTotalLength() < 8 + 4 * (juce::int64) channels * length)
        return false;
    render.output.setSize (channels, length);
    for (int c = 0; c < channels; ++c)
        in.read (render.output.getWritePointer (c), (int) sizeof (float) * length);
    for (int count = in.readInt(); count > 0 && ! in.isExhausted(); --count)
    {
        const int end = in.readInt();
        auto& meters = render.metersAfter[end];
        for (auto& meter : meters)
            meter = in.readFloat();
    }
    return true;
}
} // namespace golden
