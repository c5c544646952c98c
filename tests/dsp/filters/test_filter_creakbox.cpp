#include "dsp/filters/vnsp_filter_creakbox.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
float settledOnConstant (vnsp_filter_creakbox& filter, float value)
{
    float y = 0.0f;
    for (int n = 0; n < 20000; ++n)
        y = filter.process (value);
    return y;
}
} // namespace

TEST (CreakboxWarpTable, HoldsTheNestedSineCurve)
{
    vnsp_filter_creakbox first;
    const auto& table = creakboxWarpTable();
    struct Case
    {
        size_t index;
        double value, tolerance;
    };
    for (const Case c : { Case { 0, 0.0, 0.0 }, Case { 1, 0.094892, 5e-7 }, Case { 2, 0.188392, 5e-7 },
                          Case { 8, 0.656978, 5e-7 }, Case { 64, 1.0, 1e-15 } })
        EXPECT_NEAR (table[c.index], c.value, c.tolerance) << "index " << c.index;
    // Rising over every index the filter reads, then flat at 1 up to the last.
    for (size_t i = 1; i <= 46; ++i)
        EXPECT_GT (table[i], table[i - 1]) << "index " << i;
    for (size_t i = 47; i < table.size(); ++i)
        EXPECT_GE (table[i], table[i - 1]) << "index " << i;

    const auto before = table;
    vnsp_filter_creakbox second;
    EXPECT_EQ (creakboxWarpTable(), before);
}

TEST (Creakbox, FeedbackAtOneKilohertz)
{
    struct Case
    {
        float resonance;
        double k, tolerance;
    };
    for (const Case c : { Case { 0.0f, 0.0042570, 5e-8 }, Case { 1.0f, 0.90453, 5e-6 } })
    {
        vnsp_filter_creakbox filter;
        filter.setFrequency (1000.0f);
        filter.setResonance (c.resonance);
        EXPECT_NEAR (filter.getFeedback(), c.k, c.tolerance) << "resonance " << c.resonance;
    }
}

TEST (Creakbox, ConstantInputSettlesToItselfAtAnyResonance)
{
    for (float resonance : { 0.0f, 0.5f, 1.0f })
        for (float value : { 0.5f, -0.25f })
        {
            vnsp_filter_creakbox filter;
            filter.setFrequency (1000.0f);
            filter.setResonance (resonance);
            EXPECT_NEAR (settledOnConstant (filter, value), value, 1e-6f) << "resonance " << resonance;
        }
}

TEST (Creakbox, SilenceSettlesOnTheInputOffsetInsteadOfDecayingIntoDenormals)
{
    vnsp_filter_creakbox filter;
    filter.setFrequency (1000.0f);
    filter.setResonance (0.7f);
    for (int n = 0; n < 2000; ++n)
        filter.process (n % 50 < 25 ? 0.8f : -0.8f);
    EXPECT_NEAR (settledOnConstant (filter, 0.0f), 1e-12f, 1e-16f);
}

// The corner of a 1000 Hz setting lies near 350 Hz; full resonance raises a peak there well above
// the gain of 1 at 0 Hz.
TEST (Creakbox, ResonanceRaisesAPeakAboveThePassband)
{
    const auto gain = [] (float resonance, double hz)
    {
        vnsp_filter_creakbox filter;
        filter.setFrequency (1000.0f);
        filter.setResonance (resonance);
        return probe::sineGain ([&] (float x) { return filter.process (0.1f * x); }, hz) / 0.1f;
    };
    EXPECT_LT (gain (0.0f, 350.0), 1.0f);
    EXPECT_GT (gain (1.0f, 350.0), 2.0f);
    EXPECT_LT (gain (1.0f, 10000.0), 0.01f);
}

TEST (Creakbox, NewRateReachesTheCutoffAtTheNextSetFrequencyEvenIfUnchanged)
{
    vnsp_filter_creakbox filter;
    filter.setFrequency (1000.0f);
    settledOnConstant (filter, 0.5f);
    filter.setSampleRate (48000.0f);
    EXPECT_FLOAT_EQ (filter.getNormalisedCutoff(), 1000.0f / 44100.0f);

    // The rate change cleared the state: the next sample starts from zero like a new filter.
    vnsp_filter_creakbox fresh;
    EXPECT_EQ (filter.process (0.5f), fresh.process (0.5f));

    filter.setFrequency (1000.0f);
    EXPECT_FLOAT_EQ (filter.getNormalisedCutoff(), 1000.0f / 48000.0f);
}

// The frequency term of the feedback divides by 44100 whatever the rate, and below a normalised
// cutoff of 0.01 the chain and the warp stay at 0.01 while the frequency term keeps the real frequency.
TEST (Creakbox, LowCutoffsClampTheChainButNotTheFrequencyTerm)
{
    const auto feedbackAt = [] (float rate, float hz)
    {
        vnsp_filter_creakbox filter;
        filter.setSampleRate (rate);
        filter.setFrequency (hz);
        filter.setResonance (1.0f);
        return filter.getFeedback();
    };
    EXPECT_EQ (feedbackAt (44100.0f, 100.0f), feedbackAt (48000.0f, 100.0f));
    EXPECT_NE (feedbackAt (44100.0f, 100.0f), feedbackAt (44100.0f, 200.0f));

    const auto gainAt400 = [] (float cutoff)
    {
        vnsp_filter_creakbox filter;
        filter.setFrequency (cutoff);
        return probe::sineGain ([&] (float x) { return filter.process (x); }, 400.0);
    };
    const float clampedTo441 = gainAt400 (100.0f);
    EXPECT_NEAR (gainAt400 (200.0f), clampedTo441, 1e-3f * clampedTo441);
    EXPECT_LT (gainAt400 (200.0f), gainAt400 (1000.0f));
}

// One frequency at three rates keeps the frequency term of the feedback and moves only the
// normalised cutoff: 0.65 runs as it is, while 0.75 and 0.85 both run at the bound 0.7.
TEST (Creakbox, HighCutoffsClampTheChainAtSevenTenths)
{
    const float hz = 28665.0f;
    const auto run = [hz] (float rate)
    {
        vnsp_filter_creakbox filter;
        filter.setSampleRate (rate);
        filter.setFrequency (hz);
        filter.setResonance (0.5f);
        std::vector<float> out;
        for (int n = 0; n < 500; ++n)
            out.push_back (filter.process (static_cast<float> (0.6 * std::sin (n * 0.37))));
        return out;
    };
    const auto atSevenTenths = run (hz / 0.75f);
    EXPECT_EQ (run (hz / 0.85f), atSevenTenths);
    EXPECT_NE (run (hz / 0.65f), atSevenTenths);
}

// With the controls fixed the step is linear: q0 = c s + e (x - y) with c = 1 - (1 - k) e, the
// chain leaves s = c^4 q0 and y gains e (1 + c + c^2 + c^3 + c^4) q0. So with
// B = e^2 (1 + c + ... + c^4) / (1 - c^5 z^-1) the response is B / (1 - z^-1 + B z^-1).
TEST (Creakbox, ResponseIsTheFivePoleChainAroundAnIntegrator)
{
    for (const float resonance : { 0.0f, 0.7f })
        for (const double hz : { 151.0, 347.0, 1013.0, 2999.0 })
        {
            vnsp_filter_creakbox filter;
            filter.setFrequency (1000.0f);
            filter.setResonance (resonance);
            const double e = filter.getNormalisedCutoff();
            const double c = 1.0 - (1.0 - filter.getFeedback()) * e;
            const double chain = 1.0 + c + c * c + c * c * c + c * c * c * c;
            const std::complex<double> delay = std::polar (1.0, -probe::twoPi * hz / 44100.0);
            const std::complex<double> b = e * e * chain / (1.0 - std::pow (c, 5.0) * delay);
            const double expected = std::abs (b / (1.0 - delay + b * delay));
            const float gain = probe::sineGain ([&] (float x) { return filter.process (0.1f * x); }, hz) / 0.1f;
            EXPECT_NEAR (gain, expected, 3e-3 * expected) << "resonance " << resonance << " at " << hz << " Hz";
        }
}
