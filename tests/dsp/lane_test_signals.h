#pragma once

// Long random test signals for comparing lane versions with the per-object classes bit for bit.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace lane_test
{
enum class Signal
{
    uniform,        // uniform in -1..1
    wideRange,      // random signs and exponents from 1e-30 to 1e6
    specialValues,  // uniform with NaN, infinities, denormals and zeros mixed in
    silence         // zeros: the histories settle on the alternating offsets
};

inline std::vector<float> makeSignal (Signal kind, int length, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    std::uniform_real_distribution<float> exponent (-30.0f, 6.0f);
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                               -1.0e-39f, 0.0f, -0.0f };
    std::vector<float> signal ((size_t) length);
    for (auto& x : signal)
    {
        switch (kind)
        {
            case Signal::uniform: x = unit (random); break;
            case Signal::wideRange: x = std::copysign (std::pow (10.0f, exponent (random)), unit (random)); break;
            case Signal::specialValues:
                x = random() % 50 == 0 ? specials[random() % (sizeof (specials) / sizeof (specials[0]))] : unit (random);
                break;
            case Signal::silence: x = 0.0f; break;
        }
    }
    return signal;
}

// The same bits, or both NaN: which operand's NaN an operation passes on depends on the order in
// which the compiler happened to put the operands of a sum or a product, so NaN bits are not kept.
template <typename T>
bool sameBits (T a, T b)
{
    return std::memcmp (&a, &b, sizeof (T)) == 0 || (std::isnan (a) && std::isnan (b));
}
} // namespace lane_test
