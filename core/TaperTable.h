#pragma once

#include <memory>

// A curve of 1024 points over the positions 0 to 1, read with linear interpolation, so that a
// frequency or gain mapping costs one interpolation instead of a power or exponential function.
struct TaperTable
{
    static constexpr int pointCount = 1024;

    // Kinds of curve that fill() can write; a and b are its two arguments.
    enum Kind : int
    {
        exponential = 800,        // a * (b / a)^t, a and b in Hz
        logarithmic = 810,        // (log10 (0.9 t + 0.1) + 1) * b (b = 0 scales by 1); entry 0 is 0
        decibelGain = 812,        // linear gain of a + (b - a) t dB; entry 0 is silence
        equalPowerFall = 820,
        equalPowerRise = 821,
        decibelScaledRise = 830,  // 20 log10 (t) / (a * b) + 1, limited to 0..1
        sCurve = 840,             // -1 to 1
        quarterSine = 842,
        quarterCosine = 843,
        squaredQuarterSine = 845,
    };

    // pointCount curve points plus a guard entry that repeats the last one; absent until
    // allocate() succeeds.
    int count = 0;
    std::unique_ptr<float[]> values;

    // Sets count and takes pointCount + 1 zero-filled floats; on failure values stays absent.
    void allocate();

    // Writes the curve of the kind (a kind not listed writes nothing), then the guard entry.
    // Does nothing when values is absent.
    void fill (int kind, float a, float b);

    // The curve at position x. Positions below 0 (and NaN) read as 0, above 1 as 1;
    // a table without values yields 0.
    float lookup (float x) const;

    // The position at which an exponential table over min..max holds value.
    static float logPosition (float value, float min, float max);
};
