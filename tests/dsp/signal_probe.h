#pragma once

// Measures what a DSP object does to a real sine: run the sine through it, let it settle,
// then read the peak of the output over whole cycles.

#include <algorithm>
#include <cmath>
#include <functional>

namespace probe
{
constexpr double twoPi = 6.283185307179586;

// Peak |output| of a unit sine at hz, after settleSeconds, over measureSeconds.
inline float sineGain (const std::function<float (float)>& process, double hz, double rate = 44100.0,
                       double settleSeconds = 0.5, double measureSeconds = 0.25)
{
    const int settle = static_cast<int> (settleSeconds * rate);
    const int measure = static_cast<int> (measureSeconds * rate);
    float peak = 0.0f;
    for (int n = 0; n < settle + measure; ++n)
    {
        const float y = process (static_cast<float> (std::sin (twoPi * hz * n / rate)));
        if (n >= settle)
            peak = std::max (peak, std::fabs (y));
    }
    return peak;
}
} // namespace probe
