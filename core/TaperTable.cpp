/*
 * Samples one of several curves into a table and reads it back with linear interpolation.
 * allocate() has to come first, then fill() picks a formula by kind, and lookup() can then run as
 * often as needed without changing anything. Each formula is sampled at t = i / (count - 1), so
 * the first and last points lie exactly on t = 0 and t = 1. One extra entry after the curve lets
 * lookup() read a right-hand neighbour even at the very end.
 */
#include "core/TaperTable.h"

#include <cmath>
#include <new>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double halfSqrt2 = 0.7071067811865476;

double limitedToUnit (double value)
{
    // NaN fails both comparisons and therefore comes out as 0.
    if (value > 1.0)
        return 1.0;
    return value > 0.0 ? value : 0.0;
}

double doubleCurveValue (int kind, float t, float a, float b)
{
    switch (kind)
    {
        case TaperTable::exponential:
            // Writes (b / a)^t as a power of two. With a = 20, b = 20000 and t = 0.5 this gives 20
            // * sqrt (1000), about 632. b / a must be positive for the logarithm to exist.
            return a * std::pow (2.0, t * std::log ((double) b / (double) a) / std::log (2.0));
        case TaperTable::decibelScaledRise:
            // At t = 0 the logarithm is minus infinity, which the limit turns into 0 while a * b
            // is positive. With a * b = 60, t = 0.1 gives -20 / 60 + 1, about 0.667.
            return limitedToUnit (20.0 * std::log10 ((double) t) / ((double) a * (double) b) + 1.0);
        case TaperTable::sCurve:
            return std::sin ((t - 0.5) * pi);
        case TaperTable::quarterSine:
            return std::sin (t * pi * 0.5);
        default:
            return std::cos (t * pi * 0.5);
    }
}

void fillDoubleCurve (float* values, int count, int kind, float a, float b)
{
    const float last = (float) (count - 1);
    for (int i = 0; i < count; ++i)
        values[i] = (float) doubleCurveValue (kind, (float) i / last, a, b);
}

// Single precision throughout; entry 0 keeps its zero.
void fillDecibelGain (float* values, int count, float lowDb, float highDb)
{
    const float last = (float) (count - 1);
    const float low = std::pow (10.0f, lowDb / 20.0f);
    const float high = std::pow (10.0f, highDb / 20.0f);
    const float logRatio = std::log (high / low);
    // Starts at 1, so the zero in entry 0 is the one allocate() put there.
    for (int i = 1; i < count; ++i)
        values[i] = low * std::exp ((float) i * logRatio / last);
}

void fillLogarithmic (float* values, int count, float scale)
{
    const float last = (float) (count - 1);
    const double factor = scale == 0.0f ? 1.0 : (double) scale;
    // The formula gives log10 (0.1) + 1 at t = 0, which is zero only up to rounding, so the exact
    // zero is written directly.
    values[0] = 0.0f;
    for (int i = 1; i < count; ++i)
    {
        const float t = (float) i / last;
        values[i] = (float) ((std::log10 (0.9 * t + 0.1) + 1.0) * factor);
    }
}

// The angle is rounded to float and its sine and cosine taken in single precision.
void fillEqualPower (float* values, int count, bool rising)
{
    const float last = (float) (count - 1);
    for (int i = 0; i < count; ++i)
    {
        // u runs from -pi/4 to pi/4. Scaled by halfSqrt2, the sum is sin (u + pi/4) when rising
        // and the difference is cos (u + pi/4) when falling, so the squares of the two curves add
        // up to 1; at t = 0.5 both are about 0.707.
        const auto u = (float) (((float) i / last - 0.5) * pi / 2.0);
        const float sum = rising ? std::cos (u) + std::sin (u) : std::cos (u) - std::sin (u);
        values[i] = (float) (sum * halfSqrt2);
    }
}

// Squares the sine after rounding it to float.
void fillSquaredQuarterSine (float* values, int count)
{
    const float last = (float) (count - 1);
    for (int i = 0; i < count; ++i)
    {
        const auto sine = (float) std::sin ((float) i / last * pi * 0.5);
        values[i] = sine * sine;
    }
}
} // namespace

void TaperTable::allocate()
{
    count = pointCount;
    // A failed allocation leaves count set, so the presence of values is what tells whether the
    // table is usable.
    values.reset (new (std::nothrow) float[pointCount + 1]());
}

void TaperTable::fill (int kind, float a, float b)
{
    if (values == nullptr || count < 1)
        return;

    float* const curve = values.get();
    switch (kind)
    {
        case exponential:
        case decibelScaledRise:
        case sCurve:
        case quarterSine:
        case quarterCosine:
            fillDoubleCurve (curve, count, kind, a, b);
            break;
        case decibelGain:
            fillDecibelGain (curve, count, a, b);
            break;
        case logarithmic:
            fillLogarithmic (curve, count, b);
            break;
        case equalPowerFall:
        case equalPowerRise:
            fillEqualPower (curve, count, kind == equalPowerRise);
            break;
        case squaredQuarterSine:
            fillSquaredQuarterSine (curve, count);
            break;
        default:
            break;
    }

    // At x = 1 lookup() reads values[count] with weight 0; this entry keeps that read inside the
    // array.
    values[count] = values[count - 1];
}

float TaperTable::lookup (float x) const
{
    if (values == nullptr || count < 1)
        return 0.0f;

    // The negated comparison also catches NaN, which would pass a plain x <= 0 test and then be
    // cast to an index.
    if (! (x > 0.0f))
        x = 0.0f;
    else if (x > 1.0f)
        x = 1.0f;

    const float position = (float) (count - 1) * x;
    // The position is never negative here, so the cast rounds down. For x = 0.25 and 1024 points
    // it is 255.75: entry 255 weighs 0.25 and entry 256 weighs 0.75.
    const auto i = (int) position;
    const float frac = position - (float) i;
    return (float) ((1.0 - frac) * values[i] + (double) (frac * values[i + 1]));
}

float TaperTable::logPosition (float value, float min, float max)
{
    // Inverts the exponential curve: 200 within 20 to 20000 gives log (10) / log (1000), one
    // third. The result is not limited, and min and max must differ.
    return (float) (std::log ((double) (value / min)) / std::log ((double) (max / min)));
}
