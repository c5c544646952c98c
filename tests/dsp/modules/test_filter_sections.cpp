/*
 * Tests the small filter sections by comparing them with a biquad of known coefficients or with a
 * property that follows from theory, such as unity gain or the decay per cycle. The
 * double-precision biquad is checked first against the RBJ low-pass and then serves as the
 * yardstick for the second-order section and the resonator. The last part derives a class from the
 * output selector to show how a mode picks one of several outputs. Where one filter object is
 * measured repeatedly, it is reset in between, since its history would spoil the next result.
 */
#include "dsp/modules/vnsp_filter_output_selector.h"
#include "dsp/filters/vnsp_filter_rbj.h"
#include "dsp/modules/vnsp_filter_sections.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<float> testSignal (int samples)
{
    std::vector<float> signal (samples);
    for (int n = 0; n < samples; ++n)
        signal[n] = static_cast<float> (0.5 * std::sin (probe::twoPi * 220.0 * n / 44100.0)
                                        + 0.3 * std::sin (probe::twoPi * 3100.0 * n / 44100.0) + (n == 100 ? 0.7 : 0.0));
    return signal;
}

// Does not reset the filter, so the result is the impulse response only for a filter with empty
// history.
std::vector<double> impulseResponse (vnsp_filter& filter, int samples)
{
    std::vector<double> response;
    for (int n = 0; n < samples; ++n)
        response.push_back (filter.process (n == 0 ? 1.0f : 0.0f));
    return response;
}
} // namespace

TEST (DoubleCoefficientBiquad, MatchesTheSinglePrecisionBiquadWithItsCoefficients)
{
    vnsp_filter_rbj_low_pass reference;
    reference.setFrequency (2500.0f);
    reference.setResonance (3.0f);
    vnsp_filter_biquad_double biquad;
    // Takes the feedback coefficients in the RBJ sign convention, in which they are subtracted;
    // the sections below need their signs turned to fit.
    biquad.setCoefficients (reference.getB0(), reference.getB1(), reference.getB2(), reference.getA1(), reference.getA2());

    // The biquad adds no offset of its own, so the reference has to run without one too. The
    // tolerance covers single against double precision.
    for (float x : testSignal (4000))
        ASSERT_NEAR (biquad.process (x), reference.processWithoutOffset (x), 2e-5f);

    biquad.reset();
    reference.reset();
    // With empty histories the first output is b0 alone, so anything left over from the 4000
    // samples would show.
    EXPECT_NEAR (biquad.process (1.0f), reference.processWithoutOffset (1.0f), 1e-7f);
}

TEST (DoubleCoefficientBiquad, StartsAsAPassThrough)
{
    vnsp_filter_biquad_double biquad;
    for (float x : { 0.25f, -0.5f, 1.0f })
        EXPECT_EQ (biquad.process (x), x);
}

TEST (ExponentialSection, PassesEveryFrequencyAtUnityGain)
{
    for (const float corner : { 200.0f, 2000.0f, 12000.0f })
    {
        vnsp_filter_exponential_section section;
        section.setFrequency (corner);
        for (const double hz : { 50.0, 1000.0, 5000.0, 15000.0 })
        {
            // The section is reused for four frequencies, and the tail of the last sine would
            // disturb the next gain.
            section.reset();
            EXPECT_NEAR (probe::sineGain ([&] (float x) { return section.process (x); }, hz), 1.0f, 2e-3f)
                << hz << " Hz through " << corner;
        }
    }
}

TEST (ExponentialSection, ShiftsThePhaseMoreAsTheCornerRises)
{
    // After a unit impulse the first output is c, which grows as the corner rises.
    double previous = 0.0;
    for (const float corner : { 100.0f, 1000.0f, 10000.0f })
    {
        vnsp_filter_exponential_section section;
        section.setFrequency (corner);
        const auto response = impulseResponse (section, 3);
        EXPECT_GT (response[0], previous) << corner;
        // At 1000 Hz the pole is exp(-0.07124) = 0.9312; it moves towards zero as the corner
        // rises.
        EXPECT_NEAR (section.getPole(), std::exp (-3.14159265 * corner / 44100.0), 1e-6) << corner;
        previous = response[0];
    }
}

TEST (SecondOrderSection, IsTheBiquadWithNumeratorC5TimesC3C4One)
{
    const float c1 = 1.6f, c2 = -0.7f, c3 = 0.4f, c4 = -0.3f, c5 = 0.05f;
    vnsp_filter_second_order_section section;
    section.setCoefficients (c1, c2, c3, c4, c5);
    vnsp_filter_biquad_double biquad;
    // The section adds its feedback, so c1 and c2 change sign here. In numbers: b0 = 0.02, b1 =
    // -0.015, b2 = 0.05, a1 = -1.6, a2 = 0.7.
    biquad.setCoefficients (c5 * c3, c5 * c4, c5, -c1, -c2);

    for (float x : testSignal (3000))
        ASSERT_NEAR (section.process (x), biquad.process (x), 1e-5f);

    // Repeats the comparison from empty histories with an impulse and a much tighter tolerance,
    // since little rounding error has built up yet.
    section.reset();
    biquad.reset();
    for (int n = 0; n < 20; ++n)
    {
        const float x = n == 0 ? 1.0f : 0.0f;
        EXPECT_NEAR (section.process (x), biquad.process (x), 1e-7f) << "sample " << n;
    }
}

TEST (SecondOrderSection, StartsSilent)
{
    vnsp_filter_second_order_section section;
    for (float x : { 1.0f, -0.5f, 0.25f })
        EXPECT_EQ (section.process (x), 0.0f);
}

TEST (Resonator, RingsAtItsFrequencyAndDecaysByExpMinusPiOverRPerCycle)
{
    struct Case
    {
        float hz, r;
    };
    for (const Case c : { Case { 441.0f, 4.0f }, Case { 2205.0f, 20.0f } })
    {
        vnsp_filter_resonator resonator;
        resonator.setFrequency (c.hz);
        resonator.setResonance (c.r);
        vnsp_filter_biquad_double ring;
        // Rings a plain biquad with the resonator's coefficients, so that its poles are measured
        // without its own input and output scaling. A1 is negated because the resonator holds it
        // with the opposite sign to the biquad.
        ring.setCoefficients (1.0, 0.0, 0.0, -resonator.getA1(), resonator.getA2());
        // Both frequencies divide 44100 evenly, into 100 and 20 samples. Each period is thus
        // sampled at the same phases, and the ratio of two peaks is the pure decay.
        const int period = static_cast<int> (44100.0f / c.hz);
        const auto response = impulseResponse (ring, period * 3 + 1);

        // Each period repeats the one before, scaled by the per-cycle decay.
        auto peakOfPeriod = [&] (int k)
        {
            double peak = 0.0;
            for (int n = k * period; n < (k + 1) * period; ++n)
                peak = std::max (peak, std::fabs (response[n]));
            return peak;
        };
        // For a resonance of 4 the ratio is exp(-0.7854) = 0.456, for 20 it is 0.855.
        EXPECT_NEAR (peakOfPeriod (2) / peakOfPeriod (1), std::exp (-3.14159265 / c.r), 1e-4) << c.hz << " Hz";
        EXPECT_NEAR (peakOfPeriod (1) / peakOfPeriod (0), std::exp (-3.14159265 / c.r), 1e-4) << c.hz << " Hz";
    }
}

TEST (Resonator, SettersRecomputeOnChange)
{
    vnsp_filter_resonator resonator;
    resonator.setFrequency (1000.0f);
    resonator.setResonance (5.0f);
    const float a1 = resonator.getA1();
    const float a2 = resonator.getA2();
    resonator.setResonance (10.0f);
    // A higher resonance rings longer, which moves the poles towards the unit circle and raises
    // A2, the square of their radius.
    EXPECT_GT (resonator.getA2(), a2);
    resonator.setFrequency (3000.0f);
    // A1 grows with the cosine of the ringing angle, which falls from 0.99 at 1000 Hz to 0.91 at
    // 3000 Hz.
    EXPECT_LT (resonator.getA1(), a1);
}

namespace
{
// Three outputs that are easy to tell apart.
class threeOutputs : public vnsp_filter_output_selector
{
public:
    // Fills all outputs on each call, whichever is selected, and leaves the choice to the base
    // class.
    float process (float x) override
    {
        outputs[0] = x;
        outputs[1] = 2.0f * x;
        outputs[2] = -x;
        return selectedOutput();
    }
};
} // namespace

TEST (OutputSelector, SelectsByModeAndIgnoresOtherModes)
{
    threeOutputs filter;
    EXPECT_EQ (filter.process (0.5f), 0.5f);
    struct Case
    {
        int mode;
        float output;
    };
    // The order matters: 3 and -1 come after 1 and must leave it selected, so both still expect
    // 1.0.
    for (const Case c : { Case { 1, 1.0f }, Case { 3, 1.0f }, Case { -1, 1.0f }, Case { 2, -0.5f }, Case { 0, 0.5f } })
    {
        filter.select (c.mode);
        EXPECT_EQ (filter.process (0.5f), c.output) << "mode " << c.mode;
    }

    filter.select (2);
    // The copy must carry mode 2 and read its own outputs. A choice still tied to the original
    // would return the -0.5 left there by the last call, not -0.25.
    threeOutputs copy = filter;
    EXPECT_EQ (copy.process (0.25f), -0.25f);
}
