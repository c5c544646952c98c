/*
 * Runs a resonant low-pass sample by sample, with the arithmetic in free functions and the state
 * in the filter object. The constructor fetches the shared warp table, setFrequency scales the
 * frequency by the sample period, and process passes both to creakboxStep with y and s, which
 * carry the signal between samples. The feedback query uses the same clamp and formula as the
 * step, so the two agree.
 */
#include "dsp/filters/vnsp_filter_creakbox.h"

#include <cmath>

const std::array<double, 65>& creakboxWarpTable()
{
    static const std::array<double, 65> table = []
    {
        constexpr double halfPi = 1.5707963265;
        std::array<double, 65> t {};
        // The nested sines make the curve rise early and flatten: entry 32, halfway along, is
        // already about 0.9998.
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = std::sin (std::sin (std::sin (std::sin (i * 0.015625 * halfPi) * halfPi) * halfPi) * halfPi);
        return t;
    }();
    return table;
}

namespace
{
double clampedCutoff (double e)
{
    const double lowest = 0.01f;
    const double highest = 0.7f;
    // Written so that a NaN cutoff lands on the lowest value and the warp index stays in the table.
    return ! (e >= lowest) ? lowest : (e > highest ? highest : e);
}

// k for a clamped cutoff e. The frequency term divides by a fixed 44100 whatever the sample rate.
double feedbackFor (const double* warp, double e, double resonance, double cutoffHz)
{
    // At the highest cutoff, 0.7 * 64 = 44.8 gives index 44 and fraction 0.8, so index + 1 stays
    // inside the 65 entries.
    const int index = static_cast<int> (e * 64.0);
    const double frac = e * 64.0 - index;
    const double w = warp[index] + (warp[index + 1] - warp[index]) * frac;

    const double f = cutoffHz * 2.2675736545352265e-05;
    const double r = resonance < 0.0 ? 0.0 : (resonance > 1.0 ? 1.0 : resonance);
    double k = r * (0.965f - 0.975f * f) + w * (0.42f * f + 0.023f);
    k *= 1.01f;
    // The factor reaches 1.0 at e = 0.05, so k has no jump there; at the lowest cutoff it is 0.92.
    if (e < 0.05f)
        k *= 2.0 * e + 0.9f;
    return k;
}
} // namespace

double creakboxFeedback (const double* warp, double normalisedCutoff, double resonance, double cutoffHz)
{
    return feedbackFor (warp, clampedCutoff (normalisedCutoff), resonance, cutoffHz);
}

double creakboxStep (double& y, double& s, const double* warp, double normalisedCutoff, double resonance, double x,
                     double cutoffHz)
{
    const double e = clampedCutoff (normalisedCutoff);
    const double v = 1.0 - feedbackFor (warp, e, resonance, cutoffHz);
    const double c = 1.0 - v * e;

    const double q0 = s + e * (x - v * s - y);
    // y gains e times the sum of five terms, each c times the one before, and s keeps the last.
    // With s at 0 and y equal to x, q0 is 0, so a constant input has unity gain.
    const double q1 = q0 * c;
    const double q2 = q1 * c;
    const double q3 = q2 * c;
    s = q3 * c;
    y = y + e * (q0 + q1 + q2 + q3 + s);
    return y;
}

vnsp_filter_creakbox::vnsp_filter_creakbox()
    : warp (creakboxWarpTable().data()), normalisedCutoff (frequency * samplePeriod)
{
}

void vnsp_filter_creakbox::reset()
{
    y = 0.0;
    s = 0.0;
}

void vnsp_filter_creakbox::setFrequency (float hz)
{
    if (vnsp_changed (frequency, hz))
        frequency = hz;
    normalisedCutoff = hz * samplePeriod;
}

float vnsp_filter_creakbox::process (float x)
{
    return static_cast<float> (creakboxStep (y, s, warp, normalisedCutoff, resonance, x + inputOffset, frequency));
}
