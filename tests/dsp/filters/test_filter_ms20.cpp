/*
 * Checks a low-pass with feedback, the high-pass derived from it, and a band-pass that chains the
 * low-pass into a biquad high-pass. Constant input shows the gain at zero hertz, a sine at the
 * cutoff shows the effect of feedback, and a shared two-tone signal compares instances sample by
 * sample. Such comparisons need both filters to start from equivalent state and to receive the
 * same number of samples.
 */
#include "dsp/filters/vnsp_filter_ms20.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Runs one second at 44.1 kHz and returns the last output. It does not reset the filter, so it
// continues from the present state and leaves the filter settled for whatever follows.
float settledOnConstant (vnsp_filter& filter, float value)
{
    float y = 0.0f;
    for (int n = 0; n < 44100; ++n)
        y = filter.process (value);
    return y;
}

// Two tones plus an offset of 0.1, so a comparison covers constant input as well. The value
// depends on n alone, which lets a caller resume the signal at any sample.
float testSignal (int n)
{
    return static_cast<float> (0.8 * std::sin (probe::twoPi * 900.0 * n / 44100.0)
                               + 0.3 * std::sin (probe::twoPi * 3100.0 * n / 44100.0) + 0.1);
}

// Advances both filters by count samples, starting the signal at first. The default tolerance of 0
// demands exact equality. A failed ASSERT returns from this helper only, so the calling test
// carries on.
void expectSameOutput (vnsp_filter& a, vnsp_filter& b, int first, int count, float tolerance = 0.0f)
{
    for (int n = first; n < first + count; ++n)
        ASSERT_NEAR (a.process (testSignal (n)), b.process (testSignal (n)), tolerance) << "sample " << n;
}
} // namespace

TEST (Ms20, FeedbackCancelsForAConstantInput)
{
    for (float normalised : { 0.0f, 1.0f })
    {
        vnsp_filter_ms20_lp lowPass;
        lowPass.setResonanceNormalised (normalised);
        EXPECT_NEAR (settledOnConstant (lowPass, 0.5f), 0.5f, 1e-6f) << "k " << lowPass.getFeedback();

        vnsp_filter_ms20_hp highPass;
        highPass.setResonanceNormalised (normalised);
        EXPECT_NEAR (settledOnConstant (highPass, 0.5f), 0.0f, 1e-6f) << "k " << highPass.getFeedback();
    }
}

TEST (Ms20, AmplitudeAtTheCutoffRisesWithFeedback)
{
    // The amplitudes are output levels for a sine of 0.1, not gains: with no feedback 0.05 means a
    // gain of one half, and at feedback 2.5 the output of 0.475 is 4.75 times the input. Feedback
    // is 2.5 times the normalised value, so 0.4 gives 1.0.
    const struct
    {
        float normalised;
        float feedback;
        float amplitude;
        float tolerance;
    } cases[] = { { 0.0f, 0.0f, 0.05f, 1e-5f }, { 0.4f, 1.0f, 0.098f, 5e-4f }, { 1.0f, 2.5f, 0.475f, 5e-4f } };
    for (const auto& c : cases)
    {
        vnsp_filter_ms20_lp filter;
        filter.setResonanceNormalised (c.normalised);
        EXPECT_FLOAT_EQ (filter.getFeedback(), c.feedback);
        const float amplitude = probe::sineGain ([&] (float x) { return filter.process (0.1f * x); }, 1000.0);
        EXPECT_NEAR (amplitude, c.amplitude, c.tolerance) << "k " << c.feedback;
    }
}

TEST (Ms20, HighPassIsTheInputMinusTheLowPass)
{
    vnsp_filter_ms20_lp lowPass;
    vnsp_filter_ms20_hp highPass;
    // The cast gives both list entries one pointer type; the high-pass is itself a low-pass by
    // inheritance. Both need identical settings, since the check below subtracts one output from
    // the other.
    for (vnsp_filter_ms20_lp* filter : { &lowPass, static_cast<vnsp_filter_ms20_lp*> (&highPass) })
    {
        filter->setFrequency (1500.0f);
        filter->setResonanceNormalised (0.8f);
    }
    for (int n = 0; n < 2000; ++n)
    {
        const float x = testSignal (n);
        ASSERT_EQ (highPass.process (x), x - lowPass.process (x)) << "sample " << n;
    }
}

TEST (Ms20, NormalisedResonanceSetsFeedbackAndResonanceAloneChangesNothing)
{
    vnsp_filter_ms20_lp filter;
    EXPECT_EQ (filter.getFrequency(), 1000.0f);
    EXPECT_EQ (filter.getResonance(), 0.0f);
    filter.setResonanceNormalised (1.0f);
    EXPECT_FLOAT_EQ (filter.getResonance(), 2.5f);

    vnsp_filter_ms20_lp reference;
    reference.setResonanceNormalised (1.0f);
    // This changes the stored resonance but must leave the feedback at 2.5, so the output still
    // matches a reference that never had the call.
    filter.setResonance (0.0f);
    EXPECT_EQ (filter.getResonance(), 0.0f);
    EXPECT_FLOAT_EQ (filter.getFeedback(), 2.5f);
    expectSameOutput (filter, reference, 0, 3000);
}

TEST (Ms20, NewRateClearsAndMatchesANewFilterWhileFrequencyKeepsTheState)
{
    vnsp_filter_ms20_lp used;
    used.setResonanceNormalised (0.6f);
    used.setFrequency (2500.0f);
    for (int n = 0; n < 1000; ++n)
        used.process (testSignal (n));
    used.setSampleRate (48000.0f);

    vnsp_filter_ms20_lp fresh;
    fresh.setSampleRate (48000.0f);
    fresh.setResonanceNormalised (0.6f);
    fresh.setFrequency (2500.0f);
    // The signal starts at sample 1000 for both filters, so only leftover history or stale
    // coefficients in the used one could make them differ.
    expectSameOutput (used, fresh, 1000, 2000);

    vnsp_filter_ms20_lp settled;
    settledOnConstant (settled, 0.5f);
    settled.setFrequency (3000.0f);
    // A cleared filter would restart near 0 (about 0.016 on its first sample).
    EXPECT_GT (settled.process (0.5f), 0.4f);
    EXPECT_NEAR (settledOnConstant (settled, 0.5f), 0.5f, 1e-6f);
}

TEST (Ms20, FrequencySetterRecomputesFromTheCurrentRate)
{
    // At 48 kHz, 1088.4354 Hz is the same fraction of the rate as 1000 Hz at 44.1 kHz.
    vnsp_filter_ms20_lp filter;
    filter.setSampleRate (48000.0f);
    filter.setFrequency (1000.0f * 48000.0f / 44100.0f);
    // A new filter has no feedback, so the expected level is again half of the 0.1 input.
    // Coefficients computed for 44.1 kHz would put the cutoff elsewhere and miss it.
    const float amplitude = probe::sineGain ([&] (float x) { return filter.process (0.1f * x); },
                                             1000.0 * 48000.0 / 44100.0, 48000.0);
    EXPECT_NEAR (amplitude, 0.05f, 1e-5f);
}

TEST (BasicBandPass, BlocksAConstantAndIsFourTimesItsTwoSections)
{
    CBasicBPF bandPass;
    EXPECT_NEAR (settledOnConstant (bandPass, 0.5f), 0.0f, 1e-6f);

    CBasicBPF chained;
    vnsp_filter_ms20_lp ms20;
    vnsp_filter_rbj_high_pass highPass;
    chained.setSampleRate (48000.0f);
    ms20.setSampleRate (48000.0f);
    highPass.setSampleRate (48000.0f);
    chained.setFrequency (1800.0f);
    ms20.setFrequency (1800.0f);
    highPass.setFrequency (1800.0f);
    chained.setResonanceNormalised (0.7f);
    ms20.setResonanceNormalised (0.7f);
    // Neither separate section gets a matching call, so this must not alter the sound. The
    // high-pass also keeps its own default Q, which shows that the normalised control reaches only
    // the low-pass section.
    chained.setResonance (3.0f);
    EXPECT_EQ (chained.getFrequency(), 1800.0f);
    for (int n = 0; n < 3000; ++n)
    {
        const float x = testSignal (n);
        // Multiplying by 4 only shifts the exponent of a float, so exact equality is a fair demand
        // here.
        ASSERT_EQ (chained.process (x), 4.0f * highPass.process (ms20.process (x))) << "sample " << n;
    }
}

TEST (BasicBandPass, ResetAndNewRateClearBothSections)
{
    CBasicBPF used;
    used.setResonanceNormalised (0.5f);
    for (int n = 0; n < 1000; ++n)
        used.process (testSignal (n));
    used.reset();

    CBasicBPF fresh;
    fresh.setResonanceNormalised (0.5f);
    // Only the sign of the biquad's anti-denormal offset can differ.
    expectSameOutput (used, fresh, 1000, 1000, 1e-8f);

    // The rate is the one already in use, so the histories are cleared only if the setter acts
    // without first looking for a change.
    used.setSampleRate (44100.0f);
    CBasicBPF second;
    second.setResonanceNormalised (0.5f);
    expectSameOutput (used, second, 2000, 1000, 1e-8f);
    EXPECT_EQ (used.getSampleRate(), 44100.0f);
}
