#pragma once

#include <cstdint>
#include <limits>

// Truncates toward zero like a cast, but is defined for every input: values beyond the 32-bit
// range saturate to its ends and NaN gives 0.
inline int32_t vnsp_truncate_saturating (float x)
{
    if (x != x)
        return 0;
    if (x >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (x < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t> (x);
}
