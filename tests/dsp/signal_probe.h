#pragma once

// Measures what a DSP object does to a real sine: run the sine through it, let it settle,
// then read the peak of the output over whole cycles.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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
// sineGain of a filter from a cleared state.
template <typename Filter>
float filterGain (Filter& filter, double hz, double rate = 44100.0)
{
    filter.reset();
    return sineGain ([&] (float x) { return filter.process (x); }, hz, rate);
}

// The filter's output for a two-tone signal (700 Hz and 5300 Hz at 44100 Hz).
template <typename Filter>
std::vector<float> twoToneResponse (Filter& filter, int samples)
{
    std::vector<float> out;
    for (int n = 0; n < samples; ++n)
        out.push_back (filter.process (static_cast<float> (0.6 * std::sin (twoPi * 700.0 * n / 44100.0)
                                                           + 0.3 * std::sin (twoPi * 5300.0 * n / 44100.0))));
    return out;
}
} // namespace probe
