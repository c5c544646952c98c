/*
 * Fills a 512-entry table for each oscillator and reads it at a moving phase. A new waveform or
 * polarity rebuilds the table in place, while a new frequency changes only the increment and a new
 * phase only the read position. oscInit has to come before a frequency is set, because the
 * increment is computed through the context pointer it stores. oscProcess steps the phase before
 * it reads, so the first sample after setting a phase lies one increment beyond it.
 */
#include "dsp/engines/wavetable_oscillator.h"

#include "dsp/base/vnsp_float_to_int.h"

#include <cmath>

// Stops one step short of the quarter turn, so 1.0 is absent and the largest entry is 0.999925.
const float oscQuarterSineTable[128] = {
    0.000000f, 0.012272f, 0.024541f, 0.036807f, 0.049068f, 0.061321f, 0.073565f, 0.085797f,
    0.098017f, 0.110222f, 0.122411f, 0.134581f, 0.146730f, 0.158858f, 0.170962f, 0.183040f,
    0.195090f, 0.207111f, 0.219101f, 0.231058f, 0.242980f, 0.254866f, 0.266713f, 0.278520f,
    0.290285f, 0.302006f, 0.313682f, 0.325310f, 0.336890f, 0.348419f, 0.359895f, 0.371317f,
    0.382683f, 0.393992f, 0.405241f, 0.416430f, 0.427555f, 0.438616f, 0.449611f, 0.460539f,
    0.471397f, 0.482184f, 0.492898f, 0.503538f, 0.514103f, 0.524590f, 0.534998f, 0.545325f,
    0.555570f, 0.565732f, 0.575808f, 0.585798f, 0.595699f, 0.605511f, 0.615232f, 0.624859f,
    0.634393f, 0.643832f, 0.653173f, 0.662416f, 0.671559f, 0.680601f, 0.689541f, 0.698376f,
    0.707107f, 0.715731f, 0.724247f, 0.732654f, 0.740951f, 0.749136f, 0.757209f, 0.765167f,
    0.773010f, 0.780737f, 0.788346f, 0.795837f, 0.803208f, 0.810457f, 0.817585f, 0.824589f,
    0.831470f, 0.838225f, 0.844854f, 0.851355f, 0.857729f, 0.863973f, 0.870087f, 0.876070f,
    0.881921f, 0.887640f, 0.893224f, 0.898674f, 0.903989f, 0.909168f, 0.914210f, 0.919114f,
    0.923880f, 0.928506f, 0.932993f, 0.937339f, 0.941544f, 0.945607f, 0.949528f, 0.953306f,
    0.956940f, 0.960431f, 0.963776f, 0.966976f, 0.970031f, 0.972940f, 0.975702f, 0.978317f,
    0.980785f, 0.983105f, 0.985278f, 0.987301f, 0.989177f, 0.990903f, 0.992480f, 0.993907f,
    0.995185f, 0.996313f, 0.997290f, 0.998118f, 0.998795f, 0.999322f, 0.999699f, 0.999925f,
};

namespace
{
constexpr int quarter = oscTableSize / 4;
constexpr int half = oscTableSize / 2;

// Both ends are inclusive: 0 to 255 writes 256 entries.
void fill (float* table, int first, int last, float value)
{
    for (int i = first; i <= last; ++i)
        table[i] = value;
}

// The second quarter mirrors the first.
void mirrorFirstQuarter (float* table)
{
    // Entry 128 copies entry 127 and entry 255 copies entry 0, so the peak value stands twice in a
    // row.
    for (int j = 0; j < quarter; ++j)
        table[quarter + j] = table[quarter - 1 - j];
}

// The first half must be complete before this runs, since entry 256 + j is taken from entry j.
void negateIntoSecondHalf (float* table)
{
    for (int j = 0; j < half; ++j)
        table[half + j] = -table[j];
}

// For the unipolar shapes centred on 0.5.
void complementIntoSecondHalf (float* table)
{
    // Reflects about 0.5: 0.75 becomes 0.25, so values stay within 0 to 1.
    for (int j = 0; j < half; ++j)
        table[half + j] = 1.0f - table[j];
}

void buildSine (float* table)
{
    for (int i = 0; i < quarter; ++i)
        table[i] = oscQuarterSineTable[i];
    mirrorFirstQuarter (table);
    negateIntoSecondHalf (table);
}

void buildTriangle (float* table)
{
    // The factor is 1 / 128, so the quarter climbs from 0 to 0.9921875.
    for (int i = 0; i < quarter; ++i)
        table[i] = static_cast<float> (i) * 0.0078125f;
    mirrorFirstQuarter (table);
    negateIntoSecondHalf (table);
}

void buildRisingRamp (float* table)
{
    for (int i = 0; i < oscTableSize; ++i)
    {
        // The factor is 1 / 512: entry 0 becomes -1, entry 256 becomes 0 and entry 511 becomes
        // 0.99609375.
        const float step = static_cast<float> (i) * 0.001953125f;
        table[i] = step + step - 1.0f;
    }
}

void buildUnipolarSine (float* table)
{
    for (int i = 0; i < quarter; ++i)
        table[i] = oscQuarterSineTable[i] * 0.5f + 0.5f;
    mirrorFirstQuarter (table);
    complementIntoSecondHalf (table);
}

void buildUnipolarTriangle (float* table)
{
    for (int i = 0; i < quarter; ++i)
        table[i] = static_cast<float> (i) * 0.00390625f + 0.5f;
    mirrorFirstQuarter (table);
    complementIntoSecondHalf (table);
}

void buildUnipolarRamp (float* table)
{
    for (int i = 0; i < oscTableSize; ++i)
        table[i] = static_cast<float> (i) * 0.001953125f;
}

// Runs of stepWidth entries from -1 upwards; the step height is accumulated in single precision.
void buildStaircase (float* table, int steps, int stepWidth)
{
    // Needs at least 2 steps to avoid dividing by 0. With 4 steps the height is 2/3 and the levels
    // are about -1, -1/3, 1/3 and 1.
    const float height = 2.0f / static_cast<float> (steps - 1);
    float level = -1.0f;
    for (int step = 0; step < steps; ++step)
    {
        // steps * stepWidth must not exceed 512, or the run writes past the table. 9 steps of 56
        // write entries 0 to 503.
        fill (table, step * stepWidth, (step + 1) * stepWidth - 1, level);
        level += height;
    }
}

// Entries a construction does not write keep their contents; numbers without one change nothing.
void buildWaveform (float* table, int waveform)
{
    switch (waveform)
    {
        case 0: buildSine (table); break;
        // Numbers 1, 5, 6 and 9 are pulses that differ in their high part: 256, 52, 128 and 170
        // entries.
        case 1: fill (table, 0, 255, 1.0f); fill (table, 257, 511, -1.0f); break;
        case 2: buildTriangle (table); break;
        case 4: buildRisingRamp (table); break;
        case 5: fill (table, 0, 51, 1.0f); fill (table, 52, 511, -1.0f); break;
        case 6: fill (table, 0, 127, 1.0f); fill (table, 129, 511, -1.0f); break;
        case 9: fill (table, 0, 169, 1.0f); fill (table, 171, 511, -1.0f); break;
        case 10: buildUnipolarSine (table); break;
        case 11: fill (table, 0, 255, 1.0f); fill (table, 257, 511, 0.0f); break;
        case 12: buildUnipolarTriangle (table); break;
        case 13: buildUnipolarRamp (table); break;
        case 20: fill (table, 0, 169, -1.0f); fill (table, 171, 340, 0.0f); fill (table, 342, 511, 1.0f); break;
        case 21: buildStaircase (table, 4, 128); break;
        case 22: buildStaircase (table, 5, 102); break;
        case 23: buildStaircase (table, 7, 73); break;
        case 24: buildStaircase (table, 9, 56); break;
        case 25: buildStaircase (table, 13, 39); break;
        case 26: buildStaircase (table, 17, 30); break;
        default: break;
    }
}

// Every rebuild, even one that writes nothing, is followed by the polarity inversion.
void rebuildTable (OscillatorState& state)
{
    buildWaveform (state.table, state.waveform);
    // polarity is only ever assigned 1 or -1 exactly, so the exact comparison is reliable.
    if (state.polarity == -1.0f)
        for (float& entry : state.table)
            entry *= -1.0f;
}

// A phase the single wrap leaves outside the table: NaN, far out of range, or a negative
// wrap that rounded up to exactly 512.
float recoverPhase (float phase)
{
    const float size = static_cast<float> (oscTableSize);
    // Removes whole table lengths at once: 1300 becomes 1300 - 2 * 512 = 276, and exactly 512
    // becomes 0. NaN or infinity leaves wrapped as NaN, which fails the range test below and
    // restarts the phase at 0.
    const float wrapped = phase - size * std::floor (phase / size);
    return (wrapped >= 0.0f && wrapped < size) ? wrapped : 0.0f;
}

float advancePhase (float phase, float increment)
{
    const float size = static_cast<float> (oscTableSize);
    phase += increment;
    // One wrap is enough while the increment is at most one table length: 510 + 20 = 530 becomes
    // 18. A negative increment runs the phase backwards and wraps at the lower end.
    if (phase >= size)
        phase -= size;
    else if (phase < 0.0f)
        phase += size;
    // Phrased as a test for being inside the range, because NaN fails it and so reaches
    // recoverPhase.
    if (phase >= 0.0f && phase < size)
        return phase;
    return recoverPhase (phase);
}
} // namespace

void oscInit (OscillatorState& state, vnsp_context& context)
{
    // Only the pointer is kept, so the context must outlive the state's use.
    state.context = &context;
    state.polarity = 1.0f;
    state.frequency = 0.0f;
    state.phase = 0.0f;
    state.increment = 0.0f;
    state.output = 0.0f;
    // Comes after polarity is set, because the rebuild reads it and would otherwise invert the
    // sine under an old -1.
    oscSetParameter (state, oscWaveformControl, 0.0f);
}

void oscSetParameter (OscillatorState& state, int id, float value)
{
    switch (id)
    {
        case oscFrequencyControl:
            state.frequency = value;
            // At 44100 Hz, 440 Hz gives 440 * 512 / 44100, about 5.11 table positions per sample.
            state.increment = value * static_cast<float> (oscTableSize) * state.context->globalSampleRateInverse;
            break;
        case oscPhaseControl:
            // 90 degrees become position 128. Nothing is wrapped here; the next advancePhase
            // brings the value into range before it is used as an index.
            state.phase = value / 360.0f * static_cast<float> (oscTableSize);
            break;
        case oscPolarityControl:
            state.polarity = (value == 0.0f) ? 1.0f : -1.0f;
            // Starting again from the waveform keeps a repeated inverted setting from turning the
            // constructed entries upright.
            rebuildTable (state);
            break;
        case oscWaveformControl:
            state.waveform = vnsp_truncate_saturating (value);
            rebuildTable (state);
            break;
        default:
            break;
    }
}

float oscProcess (OscillatorState& state)
{
    state.phase = advancePhase (state.phase, state.increment);
    // The phase is in 0..512 exclusive here, so truncation gives the position below it and i stays
    // within the table.
    const int i = static_cast<int> (state.phase);
    const float f = state.phase - static_cast<float> (i);
    // The modulo joins the end to the start: at i = 511 the neighbour is entry 0.
    const float next = state.table[(i + 1) % oscTableSize];
    state.output = static_cast<float> (static_cast<double> (state.table[i]) * (1.0 - static_cast<double> (f))
                                       + static_cast<double> (f * next));
    return state.output;
}
