/*
 * Shapes one sample without keeping state: the driven input is limited, turned into a table
 * position and read between two neighbours.
 */
#include "dsp/engines/fuzz_curve.h"

#include "dsp/tables/fuzz_transfer_table.h"

#include <cmath>

namespace
{
float driveIntoRange (float x, float amount)
{
    const float y = static_cast<float> (static_cast<double> (x) * (static_cast<double> (amount) * 31.415926536 + 1.0));
    // NaN passes both limit tests below, and converting it to an int index would be undefined.
    if (std::isnan (y))
        return 0.0f;
    if (y > 1.0f)
        return 1.0f;
    if (y < -1.0f)
        return -1.0f;
    return y;
}
} // namespace

float fuzzCurve (float x, float amount, float outputGain)
{
    // Maps -1..1 to positions 1..511; the top reads entries 511 and 512.
    const float t = driveIntoRange (x, amount) * 255.0f + 256.0f;
    const int i = static_cast<int> (t);
    const float f = t - static_cast<float> (i);
    const double weighted = (1.0 - f) * static_cast<double> (fuzzTransferTable[i]) + static_cast<double> (f * fuzzTransferTable[i + 1]);
    return static_cast<float> (weighted * static_cast<double> (outputGain));
}
