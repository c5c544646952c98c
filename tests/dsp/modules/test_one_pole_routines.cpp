#include "dsp/modules/vnsp_filter_one_pole.h"
#include "dsp/modules/vnsp_filter_sections.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A first-order step y = b0 x + b1 x1 - a1 y1, run through the double-coefficient biquad.
vnsp_filter_biquad_double firstOrder (double b0, double b1, double a1, float rate = 44100.0f)
{
    vnsp_filter_biquad_double section;
    section.setSampleRate (rate);
    section.setCoefficients (b0, b1, 0.0, a1, 0.0);
    return section;
}

float gainOf (vnsp_filter& filter, double hz, double rate = 44100.0)
{
    filter.reset();
    return probe::sineGain ([&] (float x) { return filter.process (x); }, hz, rate);
}

float settledOnConstant (vnsp_filter& filter, float value)
{
    filter.reset();
    float y = 0.0f;
    for (int n = 0; n < 40000; ++n)
        y = filter.process (value);
    return y;
}

// Phase of a first-order all-pass y = c x + x1 - c y1 at hz, from its output to a sine: the lag
// in radians, measured from the output at the moment the input crosses zero upward.
double allPassLag (float c, double hz, double rate)
{
    auto section = firstOrder (c, 1.0, c);
    const int period = static_cast<int> (std::lround (rate / hz));
    double y = 0.0;
    for (int n = 0; n <= period * 400; ++n)
        y = section.process (static_cast<float> (std::sin (probe::twoPi * hz * n / rate)));
    // At a whole number of periods the input is sin(0); the output is sin(-lag).
    return -std::asin (y);
}
} // namespace

TEST (PrewarpedOnePole, CoefficientTurnsTheAllPassByAQuarterCycleAtTheFrequency)
{
    struct Case
    {
        float rate, hz;
    };
    for (const Case c : { Case { 44100.0f, 441.0f }, Case { 44100.0f, 4410.0f }, Case { 48000.0f, 12000.0f } })
    {
        vnsp_filter_prewarped_one_pole onePole;
        onePole.setSampleRate (c.rate);
        onePole.setFrequency (c.hz);
        EXPECT_NEAR (allPassLag (onePole.getCoefficient(), c.hz, c.rate), probe::twoPi / 4.0, 2e-3)
            << c.hz << " Hz at " << c.rate;
    }
    vnsp_filter_prewarped_one_pole quarter;
    quarter.setFrequency (11025.0f);
    EXPECT_NEAR (quarter.getCoefficient(), 0.0f, 1e-6f);
}

TEST (PrewarpedOnePole, SecondControlAndRateRecompute)
{
    vnsp_filter_prewarped_one_pole onePole;
    onePole.setFrequency (1000.0f);
    const float at44100 = onePole.getCoefficient();
    onePole.setSecondControl (0.5f);
    EXPECT_EQ (onePole.getSecondControl(), 0.5f);
    EXPECT_EQ (onePole.getCoefficient(), at44100);

    onePole.setSampleRate (88200.0f);
    vnsp_filter_prewarped_one_pole twin;
    twin.setFrequency (500.0f);
    EXPECT_NEAR (onePole.getCoefficient(), twin.getCoefficient(), 1e-6f);
}

TEST (BilinearOnePole, LowPassIsThreeDecibelsDownAtTheFrequency)
{
    for (const float hz : { 100.0f, 1000.0f, 10000.0f })
    {
        vnsp_filter_bilinear_one_pole onePole;
        onePole.setFrequency (hz);
        auto section = firstOrder (onePole.getB0(), onePole.getB1(), onePole.getA1());
        EXPECT_NEAR (gainOf (section, hz), 0.70710678f, 2e-3f) << hz << " Hz";
        EXPECT_NEAR (settledOnConstant (section, 1.0f), 1.0f, 1e-5f) << hz << " Hz";
        // The bilinear transform puts the zero at half the rate.
        EXPECT_LT (gainOf (section, 22000.0), 0.01f) << hz << " Hz";
    }
}

TEST (BilinearOnePole, BypassAndPoleOnly)
{
    vnsp_filter_bilinear_one_pole onePole;
    onePole.setFrequency (2000.0f);
    const double b0 = onePole.getB0();
    const double a1 = onePole.getA1();

    onePole.setBypass (true);
    EXPECT_TRUE (onePole.isBypassed());
    EXPECT_EQ (onePole.getB0(), 1.0);
    EXPECT_EQ (onePole.getB1(), 0.0);
    EXPECT_EQ (onePole.getA1(), 0.0);

    // The pole alone comes back; the feed-forward terms stay those of the bypass.
    onePole.computePole();
    EXPECT_FALSE (onePole.isBypassed());
    EXPECT_EQ (onePole.getA1(), a1);
    EXPECT_EQ (onePole.getB0(), 1.0);

    onePole.setBypass (true);
    onePole.setBypass (false);
    EXPECT_FALSE (onePole.isBypassed());
    EXPECT_EQ (onePole.getB0(), b0);
    EXPECT_EQ (onePole.getB1(), b0);
    EXPECT_EQ (onePole.getA1(), a1);
}

TEST (OnePoleShelf, FullFormKeepsUnityAtZeroHertzAndShelvesTheHighsByTheGain)
{
    for (const float dB : { 12.0f, 6.0f, -6.0f, -12.0f, 0.0f })
    {
        vnsp_filter_one_pole_shelf shelf;
        shelf.setFrequency (100.0f);
        shelf.setGain (dB);
        // y = term0 y1 + term1 x + term2 x1.
        auto section = firstOrder (shelf.getTerm (1), shelf.getTerm (2), -shelf.getTerm (0));
        const float a = std::pow (10.0f, dB / 20.0f);
        EXPECT_NEAR (settledOnConstant (section, 1.0f), 1.0f, 1e-4f) << dB << " dB";
        EXPECT_NEAR (gainOf (section, 15000.0), a, 0.02f * a) << dB << " dB";
        // The lower corner is the frequency.
        EXPECT_FLOAT_EQ (std::fmin (shelf.getCorner1(), shelf.getCorner2()), 100.0f) << dB << " dB";
    }
}

TEST (OnePoleShelf, InverseFormsPlaceTheCornersOfTheNegatedGain)
{
    for (const float dB : { 6.0f, -9.0f })
    {
        vnsp_filter_one_pole_shelf shelf;
        shelf.setFrequency (300.0f);
        shelf.setGain (-dB);
        const float pole = shelf.getTerm (0);
        const float zero = -shelf.getTerm (2) / shelf.getTerm (1);

        vnsp_filter_one_pole_shelf inverse;
        inverse.setFrequency (300.0f);
        inverse.setGain (dB);
        inverse.computeInverseCorners();
        EXPECT_EQ (inverse.getCorner1(), shelf.getCorner1()) << dB << " dB";
        EXPECT_EQ (inverse.getCorner2(), shelf.getCorner2()) << dB << " dB";
        EXPECT_FLOAT_EQ (inverse.getTerm (0), pole) << dB << " dB";
        EXPECT_FLOAT_EQ (inverse.getTerm (1), zero) << dB << " dB";

        // The zero-only form writes e2 and nothing else.
        vnsp_filter_one_pole_shelf zeroOnly;
        zeroOnly.setFrequency (300.0f);
        zeroOnly.setGain (dB);
        const float term0 = zeroOnly.getTerm (0);
        const float term2 = zeroOnly.getTerm (2);
        zeroOnly.computeInverseZero();
        EXPECT_FLOAT_EQ (zeroOnly.getTerm (1), zero) << dB << " dB";
        EXPECT_EQ (zeroOnly.getTerm (0), term0);
        EXPECT_EQ (zeroOnly.getTerm (2), term2);
    }
}
