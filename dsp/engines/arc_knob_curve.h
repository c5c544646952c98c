#pragma once

// The square-law knob curve 1 - (v - 1)^2 of several engines, in single precision:
// 0 at 0, 0.75 at 0.5, 1 at 1.
inline float arcSquareLawKnob (float v)
{
    const float d = v - 1.0f;
    return 1.0f - d * d;
}
