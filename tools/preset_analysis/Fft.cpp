/*
 * Computes an unscaled forward FFT in place. The input is first put into bit-reversed order, then
 * passes of doubling length merge neighbouring transforms until one spans the data. The size must
 * be a power of two; 0 and 1 leave the data unchanged.
 */
#include "tools/preset_analysis/Fft.h"

#include <cmath>
#include <utility>

namespace preset_analysis
{
namespace
{
void reorderByReversedBits (std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();

    // Here j counts in reversed bits, carrying downwards from the top bit: for n = 8 it runs 4, 2,
    // 6, 1, 5, 3, 7.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        // Swaps each pair once; without the test the second visit would undo it.
        if (i < j)
            std::swap (data[i], data[j]);
    }
}
} // namespace

void forwardFft (std::vector<std::complex<double>>& data)
{
    reorderByReversedBits (data);
    const size_t n = data.size();

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * M_PI / (double) length;
        const std::complex<double> step (std::cos (angle), std::sin (angle));

        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> twiddle (1.0, 0.0);

            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto even = data[start + k];
                const auto odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}
} // namespace preset_analysis
