#pragma once

#include <complex>
#include <vector>

namespace preset_analysis
{
// In-place radix-2 transform; the size must be a power of two.
void forwardFft (std::vector<std::complex<double>>& data);
} // namespace preset_analysis
