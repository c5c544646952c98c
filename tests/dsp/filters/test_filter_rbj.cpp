/*
 * Checks a family of biquad filters that share one base class and differ in coefficients, Q range
 * and output gain. Factories build a new filter for each case, so tables can run the same check
 * over several classes without state passing between them. The tests separate three things that
 * process combines: the coefficients, the sample histories with their tiny alternating offset, and
 * the output gain. Setters may rebuild the coefficients and so end a bypass, which makes the order
 * of calls matter.
 */
#include "dsp/filters/vnsp_filter_rbj.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Factory = std::function<std::unique_ptr<vnsp_filter_rbj>()>;

// Returns a callable rather than a filter, so a table entry can be used repeatedly and still yield
// clean histories. The result is owned through the base class.
template <typename Filter>
Factory make()
{
    return [] { return std::make_unique<Filter>(); };
}

struct NamedFactory
{
    std::string name;
    Factory create;
};

// These classes apply no gain after the biquad, so their bypassed output equals the input exactly.
// Tests pick entries by index, so the order matters.
const NamedFactory plainResponses[] = {
    { "low-pass", make<vnsp_filter_rbj_low_pass>() },
    { "high-pass", make<vnsp_filter_rbj_high_pass>() },
    { "notch", make<vnsp_filter_rbj_notch>() },
    { "band-pass", make<vnsp_filter_rbj_band_pass>() },
};

// The first four entries repeat the plain ones in the same order, and indices 4 and 5 are the
// classes with an output gain. Reordering them would pair the case tables below with the wrong
// filters.
const NamedFactory everyResponse[] = {
    { "low-pass", make<vnsp_filter_rbj_low_pass>() },
    { "high-pass", make<vnsp_filter_rbj_high_pass>() },
    { "notch", make<vnsp_filter_rbj_notch>() },
    { "band-pass", make<vnsp_filter_rbj_band_pass>() },
    { "band-pass gain comp", make<vnsp_filter_rbj_band_pass_gain_comp>() },
    { "4P band-pass", make<CQuenbrook_filter_4PBPF>() },
};

float sineGain (vnsp_filter_rbj& filter, double hz, double rate = 44100.0)
{
    return probe::sineGain ([&] (float x) { return filter.process (x); }, hz, rate);
}

// Output of a constant input once the filter has settled.
float settledOnConstant (vnsp_filter_rbj& filter, float value)
{
    float y = 0.0f;
    for (int n = 0; n < 44100; ++n)
        y = filter.process (value);
    return y;
}

// Each process call flips the sign of the offset, so an odd sample count leaves it negative on a
// new filter and an even one leaves it positive.
void feedSine (vnsp_filter_rbj& filter, int samples)
{
    for (int n = 0; n < samples; ++n)
        filter.process (static_cast<float> (std::sin (probe::twoPi * 440.0 * n / 44100.0)));
}

// With these coefficients the output is the present input alone, whatever the histories hold. The
// comparison is exact because bypass stores these constants rather than computing them.
bool bypassed (const vnsp_filter_rbj& filter)
{
    return filter.getB0() == 1.0f && filter.getB1() == 0.0f && filter.getB2() == 0.0f && filter.getA1() == 0.0f
           && filter.getA2() == 0.0f;
}
} // namespace

TEST (RbjBiquad, NewLowPassHoldsDefaultCoefficients)
{
    vnsp_filter_rbj_low_pass filter;
    EXPECT_EQ (filter.getFrequency(), 1000.0f);
    EXPECT_EQ (filter.getResonance(), 0.707f);
    EXPECT_EQ (filter.getSampleRate(), 44100.0f);
    EXPECT_EQ (filter.getOffset(), 1e-12f);
    EXPECT_FLOAT_EQ (filter.getW0(), 0.14247586f);
    EXPECT_FLOAT_EQ (filter.getA1(), -1.7851483f);
    EXPECT_FLOAT_EQ (filter.getA2(), 0.8034215f);
    // The expected values are written to seven decimals, so the tolerance is half a unit in the
    // last one. A low-pass has b1 = 2 b0 and b2 = b0.
    EXPECT_NEAR (filter.getB0(), 0.0045683f, 5e-8f);
    EXPECT_NEAR (filter.getB1(), 0.0091366f, 5e-8f);
    EXPECT_EQ (filter.getB2(), filter.getB0());
}

TEST (RbjBiquad, SineGainsAtTheCentreAndAtZeroHertz)
{
    // The sinh-based alpha makes Q 0.707 behave like a textbook Q of 0.6513.
    struct Case
    {
        NamedFactory filter;
        float atCentre;
        float atZeroHertz;
    };
    // At the centre the low-pass and high-pass gain equals the effective Q, 1 / (2 sinh(1 /
    // (2Q))). For Q 0.707 the sinh is 0.7676, which gives 0.6513. The notch is zero there and the
    // band-pass peaks at 1 whatever its Q.
    const Case cases[] = {
        { plainResponses[0], 0.6513f, 1.0f },
        { plainResponses[1], 0.6513f, 0.0f },
        { plainResponses[2], 0.0f, 1.0f },
        { plainResponses[3], 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto atCentre = c.filter.create();
        EXPECT_NEAR (sineGain (*atCentre, 1000.0), c.atCentre, 1e-4f) << c.filter.name;
        // A second instance keeps the ringing of the sine out of the constant-input measurement.
        auto atZero = c.filter.create();
        EXPECT_NEAR (settledOnConstant (*atZero, 1.0f), c.atZeroHertz, 1e-5f) << c.filter.name;
    }

    vnsp_filter_rbj_low_pass lowPass;
    EXPECT_NEAR (20.0f * std::log10 (sineGain (lowPass, 1000.0)), -3.72f, 0.005f);
}

TEST (RbjBiquad, NewRateMovesTheResponseAndClearsTheHistories)
{
    vnsp_filter_rbj_low_pass filter;
    EXPECT_GT (settledOnConstant (filter, 1.0f), 0.999f);
    // Setting the rate already in use must still clear. Settled histories would give an output
    // near 1, while a cleared filter returns just b0, about 0.0046.
    filter.setSampleRate (44100.0f);
    vnsp_filter_rbj_low_pass fresh;
    EXPECT_NEAR (filter.process (1.0f), fresh.process (1.0f), 1e-9f);

    filter.setSampleRate (48000.0f);
    EXPECT_FLOAT_EQ (filter.getW0(), 0.13089969f);
    EXPECT_NEAR (sineGain (filter, 1000.0, 48000.0), 0.6513f, 1e-4f);
}

TEST (RbjBiquad, FrequencyAndQChangesKeepTheHistories)
{
    vnsp_filter_rbj_low_pass filter;
    settledOnConstant (filter, 1.0f);
    filter.setFrequency (2000.0f);
    // A low-pass passes a constant at gain 1 for any frequency and Q, so with its histories kept
    // the output stays at 1 across the change. With cleared histories it would drop to b0, about
    // 0.017 at 2000 Hz.
    EXPECT_NEAR (filter.process (1.0f), 1.0f, 1e-4f);
    // The effective Q is now 1 / (2 sinh(0.25)), about 1.98, which is why the gain measured below
    // may differ from 2 by up to 0.05.
    filter.setResonance (2.0f);
    EXPECT_NEAR (filter.process (1.0f), 1.0f, 1e-4f);
    // At larger Q the sinh-based alpha comes close to the textbook one.
    EXPECT_NEAR (sineGain (filter, 2000.0), 2.0f, 0.05f);
}

TEST (RbjBiquad, NormalisedResonanceMapsToEachClassQ)
{
    struct Case
    {
        NamedFactory filter;
        float qAtZero;
        float qAtOne;
    };
    // Only the two ends of the control are checked. The notch has its own range, 0.2 to 4.2, and
    // the band-passes stop at 8 where the low-pass and high-pass reach 11.
    const Case cases[] = {
        { everyResponse[0], 1.0f, 11.0f }, { everyResponse[1], 1.0f, 11.0f }, { everyResponse[2], 0.2f, 4.2f },
        { everyResponse[3], 1.0f, 8.0f },  { everyResponse[4], 1.0f, 8.0f },  { everyResponse[5], 1.0f, 8.0f },
    };
    for (const auto& c : cases)
    {
        auto filter = c.filter.create();
        filter->setResonanceNormalised (0.0f);
        EXPECT_FLOAT_EQ (filter->getResonance(), c.qAtZero) << c.filter.name;
        filter->setResonanceNormalised (1.0f);
        EXPECT_FLOAT_EQ (filter->getResonance(), c.qAtOne) << c.filter.name;
    }
}

TEST (RbjBiquad, GainCompensatedBandPassesScaleByTheirQGain)
{
    struct Case
    {
        NamedFactory filter;
        float normalised;
        float gain;
    };
    // The last row is a control: the plain band-pass at the same Q of 8 has a gain of 1, so the
    // other figures come from the compensation and not from the resonance.
    const Case cases[] = {
        { everyResponse[4], 0.0f, 1.24f },   { everyResponse[4], 1.0f, 2.64f },
        { everyResponse[5], 0.0f, 1.24f },   { everyResponse[5], 1.0f, 7.9068f },
        { everyResponse[3], 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto bypassedFilter = c.filter.create();
        bypassedFilter->setResonanceNormalised (c.normalised);
        // Bypass has to come after the resonance, because a resonance change rebuilds the
        // coefficients. With the biquad passing its input through, the output is the compensation
        // gain alone.
        bypassedFilter->setBypass (true);
        for (float x : { 0.5f, -0.25f, 1.0f })
            EXPECT_NEAR (bypassedFilter->process (x), x * c.gain, 1e-5f * c.gain) << c.filter.name;

        auto filter = c.filter.create();
        filter->setResonanceNormalised (c.normalised);
        // The band-pass peak is 1 at the centre, so the same gain must appear again with the real
        // coefficients in place.
        EXPECT_NEAR (sineGain (*filter, 1000.0), c.gain, 2e-4f * c.gain) << c.filter.name;
    }
}

TEST (RbjBiquad, GainCompensationScalesOnlyTheOutputNotTheHistories)
{
    CQuenbrook_filter_4PBPF scaled;
    vnsp_filter_rbj_band_pass plain;
    scaled.setResonanceNormalised (1.0f);
    plain.setResonanceNormalised (1.0f);
    for (int n = 0; n < 2000; ++n)
    {
        const float x = static_cast<float> (std::sin (probe::twoPi * 1000.0 * n / 44100.0));
        // If the scaled output were fed back, the recursion would multiply it again on each sample
        // and the two filters would soon part. The absolute part of the tolerance covers samples
        // near a zero crossing, where a relative one shrinks to nothing.
        const float expected = plain.process (x) * 7.9068f;
        ASSERT_NEAR (scaled.process (x), expected, 1e-4f + 1e-5f * std::fabs (expected)) << "sample " << n;
    }
}

TEST (RbjBiquad, SilenceAfterASignalSettlesToTinyAlternatingValues)
{
    for (const auto& named : everyResponse)
    {
        auto filter = named.create();
        feedSine (*filter, 4410);
        // The ringing must die out completely, so that only the offset still drives the filter. An
        // offset alternating at half the sample rate settles to a2 / (1 - a1 + a2) of its size:
        // for the default low-pass 0.8034 / 3.5886, about 2.2e-13.
        for (int n = 0; n < 200000; ++n)
            filter->process (0.0f);
        float previous = filter->process (0.0f);
        for (int n = 0; n < 64; ++n)
        {
            const float y = filter->process (0.0f);
            ASSERT_NE (y, 0.0f) << named.name;
            ASSERT_LT (std::fabs (y), 1e-12f) << named.name;
            ASSERT_GE (std::fabs (y), std::numeric_limits<float>::min()) << named.name << ": denormal output";
            ASSERT_LT (y * previous, 0.0f) << named.name << ": sign did not alternate at sample " << n;
            previous = y;
        }
    }
}

TEST (RbjBiquad, ProcessWithoutOffsetAddsNoOffsetAndNoGain)
{
    vnsp_filter_rbj_low_pass filter;
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (filter.processWithoutOffset (0.0f), 0.0f);
    EXPECT_EQ (filter.getOffset(), 1e-12f);

    // The output is computed before the offset enters the history, so the first result is still
    // exactly 0 and only the sign of the stored offset shows that the call was made.
    EXPECT_EQ (filter.process (0.0f), 0.0f);
    EXPECT_EQ (filter.getOffset(), -1e-12f);
    // The offset went into the older output history, so it comes back through a2.
    EXPECT_FLOAT_EQ (filter.process (0.0f), -filter.getA2() * 1e-12f);

    CQuenbrook_filter_4PBPF scaled;
    vnsp_filter_rbj_band_pass plain;
    scaled.setResonanceNormalised (1.0f);
    plain.setResonanceNormalised (1.0f);
    for (int n = 0; n < 500; ++n)
    {
        const float x = static_cast<float> (std::sin (probe::twoPi * 1000.0 * n / 44100.0));
        // The scaled class would be 7.9068 times larger if this path applied its gain.
        ASSERT_EQ (scaled.processWithoutOffset (x), plain.processWithoutOffset (x)) << "sample " << n;
    }
}

TEST (RbjBiquad, ResetClearsTheHistoriesButKeepsTheOffsetSign)
{
    vnsp_filter_rbj_high_pass filter;
    feedSine (filter, 441);
    // The count of 441 is odd, so the sign differs from that of a new filter. Without this the
    // test could not tell a kept sign from a restored one, and it is also why the outputs below
    // are compared with a small tolerance.
    ASSERT_EQ (filter.getOffset(), -1e-12f);
    filter.reset();
    EXPECT_EQ (filter.getOffset(), -1e-12f);

    vnsp_filter_rbj_high_pass fresh;
    for (float x : { 1.0f, 0.0f, -0.5f, 0.25f })
        EXPECT_NEAR (filter.process (x), fresh.process (x), 1e-9f);
}

TEST (RbjBiquad, BypassPassesTheInputAndReleasingItRestoresTheResponse)
{
    for (const auto& named : plainResponses)
    {
        auto filter = named.create();
        auto fresh = named.create();
        feedSine (*filter, 300);
        filter->setBypass (true);
        // The offset still enters the output history here, but a2 is 0, so even the zero input
        // comes back exactly.
        for (float x : { 0.7f, -1.0f, 0.123f, 0.0f, 3.0f })
            EXPECT_EQ (filter->process (x), x) << named.name;

        // Release has to rebuild the coefficients and clear the histories. The last bypassed
        // sample was 3.0, so anything left over would stand out far above the 1e-9 tolerance.
        filter->setBypass (false);
        EXPECT_EQ (filter->getB0(), fresh->getB0()) << named.name;
        EXPECT_EQ (filter->getB1(), fresh->getB1()) << named.name;
        EXPECT_EQ (filter->getB2(), fresh->getB2()) << named.name;
        EXPECT_EQ (filter->getA1(), fresh->getA1()) << named.name;
        EXPECT_EQ (filter->getA2(), fresh->getA2()) << named.name;
        for (float x : { 1.0f, 0.5f, -0.5f })
            EXPECT_NEAR (filter->process (x), fresh->process (x), 1e-9f) << named.name << ": histories not cleared";
    }

    // The base class on its own, with no response chosen, already passes its input unchanged.
    vnsp_filter_rbj plain;
    for (float x : { 0.7f, -1.0f, 0.0f })
        EXPECT_EQ (plain.process (x), x);
}

TEST (RbjBiquad, SettersRecomputeOnlyOnChangeAndNaNIsAlwaysAChange)
{
    // Bypass coefficients survive exactly as long as nothing recomputes them.
    vnsp_filter_rbj_low_pass filter;
    filter.setBypass (true);
    // Both values equal the defaults, so the setters find no change and leave the bypass
    // coefficients alone.
    filter.setFrequency (1000.0f);
    filter.setResonance (0.707f);
    EXPECT_TRUE (bypassed (filter));

    filter.setFrequency (1200.0f);
    EXPECT_FALSE (bypassed (filter));
    filter.setBypass (true);
    filter.setResonance (0.8f);
    EXPECT_FALSE (bypassed (filter));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal even to itself, so the second call, with NaN already stored, must
    // recompute as well. Bypass sets a1 to 0 before each call, so a NaN found there was written by
    // that call.
    for (int call = 0; call < 2; ++call)
    {
        filter.setBypass (true);
        filter.setFrequency (nan);
        EXPECT_TRUE (std::isnan (filter.getA1())) << "frequency call " << call;
    }
    // A stored NaN frequency would make a1 NaN by itself and hide whether the resonance setter
    // recomputed anything.
    filter.setFrequency (1000.0f);
    for (int call = 0; call < 2; ++call)
    {
        filter.setBypass (true);
        filter.setResonance (nan);
        EXPECT_TRUE (std::isnan (filter.getA1())) << "resonance call " << call;
    }
}

TEST (RbjBiquad, ProcessBlockInPlaceMatchesSeparateBuffers)
{
    std::vector<float> input (512);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = static_cast<float> (std::sin (probe::twoPi * 3000.0 * static_cast<double> (n) / 44100.0));

    vnsp_filter_rbj_notch separate;
    std::vector<float> output (input.size());
    separate.processBlock (input.data(), output.data(), static_cast<int> (input.size()));

    vnsp_filter_rbj_notch inPlace;
    std::vector<float> buffer = input;
    // With one buffer for both roles, each input has to be read before the output at the same
    // index overwrites it.
    inPlace.processBlock (buffer.data(), buffer.data(), static_cast<int> (buffer.size()));
    EXPECT_EQ (buffer, output);

    vnsp_filter_rbj_notch perSample;
    // Exact equality with process also shows that the block path applies the offset in the same
    // sequence.
    for (size_t n = 0; n < input.size(); ++n)
        ASSERT_EQ (perSample.process (input[n]), output[n]) << "sample " << n;
}
