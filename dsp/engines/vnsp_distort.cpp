/*
 * Both shapers scale by drive, pick a curve piece by magnitude and restore the sign; only the
 * sigmoid blends in the dry input.
 */
#include "dsp/engines/vnsp_distort.h"

#include <cmath>

namespace
{
// Meets its neighbours: magnitude 1/3 gives t = 1 and 2/3, like the linear part, and magnitude 2/3
// gives t = 0 and 1.
float parabolicShoulder (float magnitude)
{
    const float t = 2.0f - 3.0f * magnitude;
    return (3.0f - t * t) / 3.0f;
}

float cubicSigmoidMagnitude (float b)
{
    if (b < 0.39685f)
        return b * 9.0f * b * b;
    if (b > 0.7631f)
        return 1.0f;
    const float t = b - 0.7937f;
    return 9.0f * (t * t * t) + 1.0f;
}
} // namespace

float vnsp_distort_parabolic::process (float x)
{
    const float a = x * drive;
    const float b = std::fabs (a);
    if (b < 0.333333f)
        return 2.0f * a;
    if (b > 0.666666f)
        return a > 0.0f ? 1.0f : -1.0f;
    return a > 0.0f ? parabolicShoulder (a) : -parabolicShoulder (b);
}

float vnsp_distort_cubic_sigmoid::process (float x)
{
    const float a = x * drive;
    if (a == 0.0f)
        return 0.0f;
    const float sign = a > 0.0f ? 1.0f : -1.0f;
    const float c = cubicSigmoidMagnitude (std::fabs (a));
    return c * sign * mix + (1.0f - mix) * x;
}
