/*
 * Tests a four-stage ladder low-pass and a filter pod that combines a ladder with a biquad.
 * Expected gains and settled levels are worked out from the ladder's formulas, while retuning,
 * clearing and resetting are checked by exact comparison with a second filter. Both filters add a
 * tiny offset that changes sign with each sample. The ladder has its own, but pods built on one
 * context share that context's offset and sample rate, so the number and order of process calls
 * decide which sign a pod sees.
 */
#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
// A sine with a little of a second partial, long enough for a low-pass to show its state.
std::vector<float> testSignal (int samples, double rate = 44100.0)
{
    std::vector<float> signal (samples);
    for (int n = 0; n < samples; ++n)
        signal[n] = static_cast<float> (0.4 * std::sin (probe::twoPi * 330.0 * n / rate)
                                        + 0.2 * std::sin (probe::twoPi * 2900.0 * n / rate));
    return signal;
}

// Takes the base class so that ladders and pods share it. State carries on from earlier calls, and
// an odd input length leaves the alternating offset with the opposite sign.
std::vector<float> run (vnsp_filter& filter, const std::vector<float>& input)
{
    std::vector<float> output;
    output.reserve (input.size());
    for (float x : input)
        output.push_back (filter.process (x));
    return output;
}

float settledOnConstant (vnsp_filter& filter, float value)
{
    float y = 0.0f;
    // The count is even, so the offset sign is the same afterwards as before when this filter
    // alone uses it.
    for (int n = 0; n < 20000; ++n)
        y = filter.process (value);
    return y;
}

// A FILTERPOD pair of one instance, run the way the processor runs its two channels.
struct FilterpodPair
{
    explicit FilterpodPair (vnsp_context& context) : left (context), right (context) {}

    void tune (float hz, float resonance)
    {
        // Both pods need every control themselves: the context shares the rate and the offset, not
        // the tuning.
        for (vnsp_filterpod* pod : { &left, &right })
        {
            pod->setResonanceNormalised (resonance);
            pod->setFrequency (hz);
        }
    }

    vnsp_filterpod left;
    vnsp_filterpod right;
};
} // namespace

TEST (LadderLowPass, NewFilterReportsTwentyHertzAndNoResonance)
{
    vnsp_filter_vn_moog filter;
    EXPECT_EQ (filter.getFrequency(), 20.0f);
    EXPECT_EQ (filter.getResonance(), 0.0f);
}

TEST (LadderLowPass, ConstantInputSettlesToTwiceItselfUpToTheClamp)
{
    struct Case
    {
        float input, settled, tolerance;
    };
    // The gain for a constant is 2, so 0.1 settles at 0.2, but 0.6 would reach 1.2 and is held at
    // 0.99.
    for (const Case c : { Case { 0.1f, 0.2f, 1e-5f }, Case { 0.6f, 0.99f, 2e-5f }, Case { -0.6f, -0.99f, 2e-5f } })
    {
        vnsp_filter_vn_moog filter;
        filter.setFrequency (1000.0f);
        EXPECT_NEAR (settledOnConstant (filter, c.input), c.settled, c.tolerance) << "input " << c.input;
    }
}

TEST (LadderLowPass, PassesLowSinesAndCutsHighOnes)
{
    vnsp_filter_vn_moog filter;
    filter.setFrequency (1000.0f);
    // The input is scaled down to stay clear of the clamp, and the result is divided by the same
    // factor to give the true gain.
    const auto gain = [&] (double hz) { return probe::sineGain ([&] (float x) { return filter.process (0.1f * x); }, hz) / 0.1f; };
    EXPECT_NEAR (gain (20.0), 2.0f, 0.02f);
    // The setting is not a -3 dB point: without resonance the formula in the next test gives about
    // 0.03 at 1000 Hz.
    EXPECT_LT (gain (1000.0), 0.1f);
    EXPECT_LT (gain (8000.0), 1e-4f);
}

// At resonance 0 the input term is 2x and nothing is fed back: four equal stages
// (1 + 0.3 z^-1) / (1 - (1 - g) z^-1) after a gain of 0.35013 g^4, with g = 1.16 x 2 fc / fs.
TEST (LadderLowPass, AtZeroResonanceRunsFourEqualStagesTunedByTheCutoff)
{
    struct Case
    {
        float rate, cutoff;
        double probeHz;
    };
    for (const Case c : { Case { 44100.0f, 1000.0f, 317.0 }, Case { 44100.0f, 1000.0f, 1013.0 },
                          Case { 44100.0f, 1000.0f, 2477.0 }, Case { 48000.0f, 3000.0f, 2953.0 } })
    {
        vnsp_filter_vn_moog filter;
        filter.setSampleRate (c.rate);
        filter.setFrequency (c.cutoff);
        // For 1000 Hz at 44100 this is about 0.0526, and for 3000 Hz at 48000 it is 0.145.
        const double g = 1.16 * 2.0 * c.cutoff / c.rate;
        const std::complex<double> delay = std::polar (1.0, -probe::twoPi * c.probeHz / c.rate);
        const double stage = std::abs ((1.0 + 0.3 * delay) / (1.0 - (1.0 - g) * delay));
        // At 0 Hz each stage gives 1.3 / g, so g cancels and 0.35013 x 1.3^4 = 1.0000063 remains.
        // Times the input factor of 2, that is the gain of 2 for constants.
        const double expected = 2.0 * 0.35013 * std::pow (g, 4.0) * std::pow (stage, 4.0);
        const float gain = probe::sineGain ([&] (float x) { return filter.process (0.1f * x); }, c.probeHz, c.rate) / 0.1f;
        EXPECT_NEAR (gain, expected, 2e-3 * expected) << c.cutoff << " Hz at " << c.rate << ", probe " << c.probeHz;
    }
}

// A constant x settles where y = 1.0000063 u with u = (2 + 0.75 R) x - fb y, fb = R (1 - 0.15 g^2),
// R being 0.4 times the value given to setResonance.
TEST (LadderLowPass, ResonanceRaisesTheInputTermAndSubtractsTheFedBackOutput)
{
    struct Case
    {
        float cutoff, resonanceValue;
    };
    for (const Case c : { Case { 1000.0f, 2.0f }, Case { 10000.0f, 2.0f }, Case { 10000.0f, 0.5f } })
    {
        vnsp_filter_vn_moog filter;
        filter.setFrequency (c.cutoff);
        filter.setResonance (c.resonanceValue);
        const double r = 0.4 * c.resonanceValue;
        const double g = 1.16 * 2.0 * c.cutoff / 44100.0;
        const double feedback = r * (1.0 - 0.15 * g * g);
        // Holds the exact value of the float that is fed to the filter, so its rounding doesn't
        // count against the tolerance.
        const double x = 0.1f;
        // For 10000 Hz and a value of 2, r is 0.8, g about 0.526 and the feedback about 0.767, so
        // the level is 0.26 / 1.767 = 0.1472. At 1000 Hz the feedback is nearly 0.8 and the level
        // falls to 0.1445.
        const double expected = 1.0000063 * (2.0 + 0.75 * r) * x / (1.0 + 1.0000063 * feedback);
        EXPECT_NEAR (settledOnConstant (filter, 0.1f), expected, 1e-6) << c.cutoff << " Hz, resonance " << c.resonanceValue;
    }
}

TEST (LadderLowPass, ResonanceStoresFourTenthsOfTheValueAndTakesEveryNewControl)
{
    vnsp_filter_vn_moog filter;
    filter.setFrequency (1000.0f);
    // The control is multiplied by 10.5 and then by 0.4, so 1.0 ends up stored as 4.2.
    filter.setResonanceNormalised (1.0f);
    EXPECT_FLOAT_EQ (filter.getResonance(), 4.2f);

    // 0.4 maps to 4.2, the value already stored after 1.0: it must still be taken.
    filter.setResonanceNormalised (0.4f);
    EXPECT_FLOAT_EQ (filter.getResonance(), 1.68f);

    vnsp_filter_vn_moog direct;
    direct.setFrequency (1000.0f);
    direct.setResonanceNormalised (0.4f);
    const auto input = testSignal (4000);
    // Equal output shows that the lower resonance reached the processing and not just the getter.
    EXPECT_EQ (run (filter, input), run (direct, input));
}

TEST (LadderLowPass, ResonanceRaisesTheGainNearTheCutoff)
{
    const auto gainAt1k = [] (float resonance)
    {
        vnsp_filter_vn_moog filter;
        filter.setFrequency (1000.0f);
        filter.setResonanceNormalised (resonance);
        // A smaller input than in the other gain tests, since resonance raises both the input term
        // and the response and would bring the signal nearer the clamp.
        return probe::sineGain ([&] (float x) { return filter.process (0.01f * x); }, 1000.0) / 0.01f;
    };
    EXPECT_GT (gainAt1k (0.5f), 1.5f * gainAt1k (0.0f));
}

TEST (LadderLowPass, SampleRateChangeClearsAndRetunes)
{
    vnsp_filter_vn_moog used;
    used.setFrequency (3000.0f);
    used.setResonanceNormalised (0.3f);
    // An even number of samples leaves the offset sign as in a new filter, which the exact
    // comparison below needs.
    run (used, testSignal (1000));
    // Neither control is set again afterwards, so the match also proves that both are kept and
    // applied to the new rate.
    used.setSampleRate (48000.0f);

    vnsp_filter_vn_moog fresh;
    fresh.setSampleRate (48000.0f);
    fresh.setFrequency (3000.0f);
    fresh.setResonanceNormalised (0.3f);

    const auto input = testSignal (3000, 48000.0);
    EXPECT_EQ (run (used, input), run (fresh, input));
}

TEST (LadderLowPass, SilenceKeepsTinyAlternatingValuesAndResetKeepsTheOffsetSign)
{
    vnsp_filter_vn_moog filter;
    filter.setFrequency (1000.0f);
    run (filter, testSignal (2000));
    // Long enough for the test signal to die away, so that the last 100 samples show the response
    // to the offset alone.
    const auto tail = run (filter, std::vector<float> (20000, 0.0f));
    for (size_t n = tail.size() - 100; n < tail.size(); ++n)
    {
        EXPECT_NE (tail[n], 0.0f);
        EXPECT_LT (std::fabs (tail[n]), 1e-11f);
        EXPECT_LT (tail[n] * tail[n - 1], 0.0f) << "sample " << n;
    }

    // After an odd number of samples the offset is negative, and reset leaves it so.
    vnsp_filter_vn_moog fresh;
    fresh.setFrequency (1000.0f);
    // From a clear ladder the four stages pass their first input on unchanged: the offset
    // of +1e-5 times 0.35013 g^4.
    {
        // Works on a copy, because processing even one sample would flip the offset sign that the
        // later comparison relies on.
        vnsp_filter_vn_moog first = fresh;
        const double g = 1.16 * 2.0 * 1000.0 / 44100.0;
        // With g about 0.0526 this is roughly 2.7e-11.
        EXPECT_NEAR (first.process (0.0f), 1e-5 * 0.35013 * std::pow (g, 4.0), 1e-16);
    }
    vnsp_filter_vn_moog flipped = fresh;
    // One sample is enough to fill the stages and flip the sign; reset then has to undo the first
    // and keep the second.
    flipped.process (0.5f);
    flipped.reset();
    const std::vector<float> silence (50, 0.0f);
    const auto expected = run (fresh, silence);
    const auto actual = run (flipped, silence);
    for (size_t n = 0; n < silence.size(); ++n)
        EXPECT_EQ (actual[n], -expected[n]) << "sample " << n;
}

TEST (Filterpod, NewFilterpodTakesItsFirstControlsWhateverTheyAre)
{
    vnsp_context context;
    vnsp_filterpod pod (context);
    EXPECT_EQ (pod.getFrequency(), 20.0f);
    // Zero is the interesting first value: it must be applied although it is the lowest control
    // setting, or the ladder would miss its minimum resonance of 0.2.
    pod.setResonanceNormalised (0.0f);
    pod.setFrequency (1000.0f);
    EXPECT_NEAR (pod.getLadderResonance(), 0.2, 1e-6);
    EXPECT_EQ (pod.getBiquadQ(), 0.5f);

    // It runs exactly like one retuned from another frequency.
    vnsp_context referenceContext;
    vnsp_filterpod reference (referenceContext);
    reference.setFrequency (999.0f);
    // Two different frequencies in a row force a retuning. The resonance is left alone, so the
    // match also shows that a new pod behaves as if its control were 0.
    reference.setFrequency (1000.0f);
    const std::vector<float> step (300, 0.1f);
    EXPECT_EQ (run (pod, step), run (reference, step));
}

TEST (Filterpod, ResonanceSetsLadderResonanceAndBiquadQ)
{
    struct Case
    {
        float resonance;
        double ladderResonance;
        float biquadQ;
    };
    // The ladder gets 0.2 + 3.68 x control and the biquad 0.5 + 20 x control, so 0.5 gives 2.04
    // and 10.5.
    for (const Case c : { Case { 0.0f, 0.2, 0.5f }, Case { 0.5f, 2.04, 10.5f }, Case { 1.0f, 3.88, 20.5f } })
    {
        vnsp_context context;
        vnsp_filterpod pod (context);
        pod.setFrequency (2000.0f);
        pod.setResonanceNormalised (c.resonance);
        // Returns the control value as given, unlike the ladder, whose getter returns the scaled
        // value.
        EXPECT_EQ (pod.getResonance(), c.resonance);
        EXPECT_NEAR (pod.getLadderResonance(), c.ladderResonance, 1e-6) << "resonance " << c.resonance;
        EXPECT_FLOAT_EQ (pod.getBiquadQ(), c.biquadQ) << "resonance " << c.resonance;
    }
}

TEST (Filterpod, IsALowPass)
{
    vnsp_context context;
    vnsp_filterpod pod (context);
    pod.setFrequency (1000.0f);
    pod.setResonanceNormalised (0.0f);
    const auto gain = [&] (double hz) { return probe::sineGain ([&] (float x) { return pod.process (0.1f * x); }, hz) / 0.1f; };
    const float low = gain (30.0);
    EXPECT_GT (low, 1.0f);
    // Measured against the low gain because the pod's passband gain is above 1.
    EXPECT_LT (gain (10000.0), 0.01f * low);
}

TEST (Filterpod, SampleRateMovesTheInstanceRateAndRetunesWithoutClearing)
{
    vnsp_context context;
    vnsp_filterpod pod (context);
    pod.setFrequency (2000.0f);
    pod.setResonanceNormalised (0.3f);
    const float settled = settledOnConstant (pod, 0.25f);

    // The pod writes the rate into its context, so every pod built on that context is affected by
    // it.
    pod.setSampleRate (48000.0f);
    EXPECT_EQ (context.globalSampleRate, 48000.0f);
    EXPECT_FLOAT_EQ (context.globalSampleRateInverse, 2.0833333e-05f);
    // A cleared filter would restart from zero; this one moves on from where it was.
    EXPECT_NEAR (pod.process (0.25f), settled, 0.01f * settled);

    // With its histories cleared it runs exactly like one built for 48000 Hz in its own instance.
    // 20002 samples leave the shared offset positive, as in a fresh instance.
    pod.process (0.25f);
    // Rate, frequency and resonance outlast the reset; none of them is set again before the
    // comparison.
    pod.reset();
    vnsp_context context48;
    // Set before the pod exists, so the pod has to pick up the rate from its context without a
    // call of its own.
    context48.setGlobalSampleRate (48000.0f);
    vnsp_filterpod fresh (context48);
    fresh.setFrequency (2000.0f);
    fresh.setResonanceNormalised (0.3f);
    const auto input = testSignal (3000, 48000.0);
    EXPECT_EQ (run (pod, input), run (fresh, input));
}

TEST (Filterpod, ResetClearsHistoriesButNotTheSharedOffset)
{
    vnsp_context context;
    vnsp_filterpod pod (context);
    pod.setFrequency (1000.0f);
    // After an odd number of samples the shared offset is left negative, and reset must not
    // restore it.
    run (pod, testSignal (999));
    pod.reset();
    EXPECT_EQ (context.ladderOffset, -1e-12);

    vnsp_context freshContext;
    vnsp_filterpod fresh (freshContext);
    fresh.setFrequency (1000.0f);
    const std::vector<float> silence (50, 0.0f);
    const auto expected = run (fresh, silence);
    const auto actual = run (pod, silence);
    for (size_t n = 0; n < silence.size(); ++n)
        EXPECT_EQ (actual[n], -expected[n]) << "sample " << n;
}

TEST (Filterpod, TwoChannelsOfOneInstanceEachSeeAnOffsetOfConstantSign)
{
    vnsp_context context;
    FilterpodPair pair (context);
    pair.tune (1000.0f, 0.0f);
    std::vector<float> left, right;
    for (int n = 0; n < 5000; ++n)
    {
        // Left takes the positive offset and flips it, then right takes the negative one and flips
        // it back. Swapping the calls, or skipping one, would change the sign that each channel
        // sees.
        left.push_back (pair.left.process (0.0f));
        right.push_back (pair.right.process (0.0f));
    }
    for (size_t n = 0; n < left.size(); ++n)
    {
        ASSERT_GT (left[n], 0.0f) << "sample " << n;
        // Both pods have the same tuning and get offsets of equal size, so their outputs mirror
        // each other exactly.
        ASSERT_EQ (right[n], -left[n]) << "sample " << n;
    }
    // A constant 1e-12 settles to a steady level; an alternating one through the low-pass stays far below it.
    EXPECT_GT (left.back(), 1e-13f);

    vnsp_context aloneContext;
    vnsp_filterpod alone (aloneContext);
    alone.setFrequency (1000.0f);
    // A single pod on its own context sees the sign change with every sample, which is the highest
    // frequency there is and is strongly damped.
    const auto aloneOutput = run (alone, std::vector<float> (5000, 0.0f));
    EXPECT_NE (aloneOutput.back(), 0.0f);
    EXPECT_LT (std::fabs (aloneOutput.back()), 1e-3f * left.back());
}

TEST (Filterpod, InstancesAtDifferentRatesNeverTouchEachOther)
{
    // Bundles one context with its two pods and their recorded output. The pods go on using the
    // context while they process, so an instance has to stay where it was built.
    struct Instance
    {
        explicit Instance (float rate) : pair (context)
        {
            context.setGlobalSampleRate (rate);
            pair.left.setSampleRate (rate);
            pair.right.setSampleRate (rate);
            pair.tune (1500.0f, 0.6f);
        }
        // Must be declared before the pair: members are initialised in declaration order, and the
        // pair's constructor binds to this context.
        vnsp_context context;
        FilterpodPair pair;
        std::vector<float> left, right;

        void step (float x, int n)
        {
            // Retunes halfway, so that in the interleaved run coefficients are also recomputed
            // while an instance at another rate is active.
            if (n == 2000)
                pair.tune (4000.0f, 0.2f);
            left.push_back (pair.left.process (x));
            // A different signal from the left one, so that mixed-up channels would show.
            right.push_back (pair.right.process (-0.5f * x));
        }
    };

    const auto input = testSignal (4000);
    Instance alone44 (44100.0f), alone48 (48000.0f);
    // The reference runs finish one instance before the other starts, so their process calls never
    // alternate.
    for (int n = 0; n < 4000; ++n)
        alone44.step (input[n], n);
    for (int n = 0; n < 4000; ++n)
        alone48.step (input[n], n);

    // The same two setups, now advanced in turn sample by sample; any state shared between
    // contexts would make them differ from the runs above.
    Instance shared44 (44100.0f), shared48 (48000.0f);
    for (int n = 0; n < 4000; ++n)
    {
        shared44.step (input[n], n);
        shared48.step (input[n], n);
    }

    EXPECT_EQ (shared44.left, alone44.left);
    EXPECT_EQ (shared44.right, alone44.right);
    EXPECT_EQ (shared48.left, alone48.left);
    EXPECT_EQ (shared48.right, alone48.right);
    // Guards against an empty result: the rate does change the output, so a rate leaking from one
    // instance to the other would be noticed.
    EXPECT_NE (alone44.left, alone48.left);
}
