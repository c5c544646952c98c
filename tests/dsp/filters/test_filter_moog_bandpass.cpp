/*
 * Measures resonant band-pass filters from the outside, through their setters and their
 * sample-by-sample output. Gain at the centre gives the peak level, and gain at two computed
 * half-power edges gives Q. The filters carry state from one call to the next, so a measurement
 * that needs a clean start uses a new or reset filter. Elsewhere two instances are set up by
 * different routes and their outputs compared exactly.
 */
#include "dsp/filters/vnsp_filter_moog_bandpass.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The phase starts at n = 0 on each call, so two filters given the same arguments see identical
// input. The rate must be the filter's own, or hz is not the frequency it sees.
std::vector<float> run (vnsp_filter& filter, int samples, double hz, double rate = 44100.0)
{
    std::vector<float> output;
    for (int n = 0; n < samples; ++n)
        output.push_back (filter.process (static_cast<float> (std::sin (probe::twoPi * hz * n / rate))));
    return output;
}

float sineGain (vnsp_filter& filter, double hz)
{
    return probe::sineGain ([&] (float x) { return filter.process (x); }, hz);
}

// The frequencies where a band-pass of quality q centred at hz is 3 dB down, on a bilinear frequency axis.
std::pair<double, double> halfPowerEdges (double hz, double q, double rate = 44100.0)
{
    const double pi = probe::twoPi / 2.0;
    const double warped = std::tan (pi * hz / rate);
    // At 1000 Hz and q = 3 the root is 1.014, so the warped centre is scaled by 0.847 and 1.180,
    // which unwarps to about 848 Hz and 1180 Hz.
    const double root = std::sqrt (1.0 + 1.0 / (4.0 * q * q));
    const auto unwarp = [&] (double w) { return std::atan (w) * rate / pi; };
    return { unwarp (warped * (root - 1.0 / (2.0 * q))), unwarp (warped * (root + 1.0 / (2.0 * q))) };
}

bool isSubnormal (float v)
{
    // Zero is also below the smallest normal float, so it has to be excluded.
    return v != 0.0f && std::fabs (v) < std::numeric_limits<float>::min();
}
} // namespace

TEST (ResonantBandPass, ResonanceControlSetsQAndThe914Gain)
{
    struct Case
    {
        float control;
        double q;
        float gain914;
    };
    for (const Case c : { Case { 0.0f, 3.0, 4.1118f }, Case { 1.0f, 48.0, 15.351f } })
    {
        SCOPED_TRACE (c.control);
        vnsp_filter_moog_bandpass_gain_comp plain;
        CQuenbrook_filter_914 scaled;
        for (vnsp_filter* filter : { static_cast<vnsp_filter*> (&plain), static_cast<vnsp_filter*> (&scaled) })
        {
            filter->setResonanceNormalised (c.control);
            filter->setFrequency (1000.0f);
        }
        EXPECT_NEAR (sineGain (plain, 1000.0), 1.0f, 2e-3f);
        EXPECT_NEAR (sineGain (scaled, 1000.0), c.gain914, 2e-3f * c.gain914);

        const auto [below, above] = halfPowerEdges (1000.0, c.q);
        for (double edge : { below, above })
        {
            // Ringing left by the previous tone would add to this one, and it lasts longer as Q
            // rises.
            plain.reset();
            EXPECT_NEAR (sineGain (plain, edge), std::sqrt (0.5f), 5e-3f) << "edge " << edge;
        }
    }
}

TEST (ResonantBandPass, NewFilterIsCentredAt1000HzWithResonancePoint2)
{
    vnsp_filter_moog_bandpass filter;
    EXPECT_EQ (filter.getFrequency(), 1000.0f);
    EXPECT_EQ (filter.getResonance(), 0.2f);
    // Q = 50 x 0.2 + 0.5.
    EXPECT_NEAR (sineGain (filter, 1000.0), 1.0f, 2e-3f);
    const auto [below, above] = halfPowerEdges (1000.0, 10.5);
    for (double edge : { below, above })
    {
        filter.reset();
        EXPECT_NEAR (sineGain (filter, edge), std::sqrt (0.5f), 5e-3f) << "edge " << edge;
    }
}

TEST (ResonantBandPass, ResonanceAndFrequencyInEitherOrderGiveTheSameFilter)
{
    vnsp_filter_moog_bandpass tunedFirst;
    tunedFirst.setFrequency (2000.0f);
    tunedFirst.setResonanceNormalised (0.6f);

    vnsp_filter_moog_bandpass resonanceFirst;
    resonanceFirst.setResonanceNormalised (0.6f);
    resonanceFirst.setFrequency (2000.0f);

    EXPECT_FLOAT_EQ (tunedFirst.getResonance(), 0.9f * 0.36f + 0.05f);
    // Exact equality holds only if the setter called last computes from both stored values.
    EXPECT_EQ (run (tunedFirst, 3000, 1900.0), run (resonanceFirst, 3000, 1900.0));
}

TEST (ResonantBandPass, SampleRateChangeClearsAndRetunes)
{
    CQuenbrook_filter_914 used;
    used.setResonanceNormalised (0.5f);
    used.setFrequency (1500.0f);
    // The output is dropped: this only fills the histories that the rate change must clear.
    run (used, 1000, 1500.0);
    used.setSampleRate (48000.0f);

    CQuenbrook_filter_914 fresh;
    fresh.setSampleRate (48000.0f);
    fresh.setResonanceNormalised (0.5f);
    fresh.setFrequency (1500.0f);
    EXPECT_EQ (run (used, 3000, 1500.0, 48000.0), run (fresh, 3000, 1500.0, 48000.0));
}

// At a quarter of the rate the pole term a1 is almost 0, so two samples after an impulse the output is
// b2 x(0) - a2 y(0): -y(0) when the old output was flushed, about -1.9 y(0) when it was kept.
TEST (ResonantBandPass, ADenormalLeavingForTheOlderHistoryIsFlushed)
{
    const auto impulseRatio = [] (vnsp_filter& filter, float impulse)
    {
        filter.setFrequency (11025.0f);
        // At Q 10.5 b0 is about 0.045, so before any output gain 1e-38 becomes roughly 4.5e-40,
        // below the smallest normal float. The ratio to this first output cancels the gain, so
        // both classes share one expected value.
        const float first = filter.process (impulse);
        filter.process (0.0f);
        const float third = filter.process (0.0f);
        EXPECT_EQ (isSubnormal (first), impulse < 1e-30f) << "the output itself is not flushed";
        return third / first;
    };
    vnsp_filter_moog_bandpass bandPass;
    CQuenbrook_filter_914 scaled;
    EXPECT_LT (impulseRatio (bandPass, 1.0f), -1.5f);
    // What remains of the unit impulse would swamp one of 1e-38.
    bandPass.reset();
    EXPECT_EQ (impulseRatio (bandPass, 1e-38f), -1.0f);
    EXPECT_EQ (impulseRatio (scaled, 1e-38f), -1.0f);
}
