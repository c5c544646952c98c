#pragma once

// Reads a fuzzer's input bytes as a sequence of choices. Past the end every read yields zero
// bytes, so any input, however short, decodes to some complete sequence.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz
{
class FuzzInput
{
public:
    FuzzInput (const uint8_t* bytes, size_t numBytes) : data (bytes), size (numBytes) {}

    bool exhausted() const { return position >= size; }

    uint8_t byte() { return exhausted() ? 0 : data[position++]; }

    uint16_t word() { return (uint16_t) (byte() | (byte() << 8)); }

    // lowest..highest inclusive.
    int integerIn (int lowest, int highest)
    {
        const auto span = (uint32_t) (highest - lowest) + 1;
        return lowest + (int) ((uint32_t) word() % span);
    }

    float unitFloat() { return (float) word() / 65535.0f; }

    // Any 32-bit pattern: NaN, infinities and denormals included.
    float floatBits()
    {
        const uint32_t bits = (uint32_t) word() | ((uint32_t) word() << 16);
        float value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    // A length byte, then that many bytes (fewer at the end of the input).
    std::string text()
    {
        const size_t length = byte();
        std::string result;
        while (result.size() < length && ! exhausted())
            result.push_back ((char) byte());
        return result;
    }

    std::string rest()
    {
        std::string result (reinterpret_cast<const char*> (data) + position, size - position);
        position = size;
        return result;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
} // namespace fuzz
