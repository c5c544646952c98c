/*
 * Checks the ladder, biquad, envelope follower, fuzz, clip and sine warp modules against filter
 * classes, whole engines and formulas worked out in double. A module here is a state struct that
 * an init function prepares, a set function changes by control id and a process function runs one
 * sample at a time. The ladder, biquad and envelope follower also take a vnsp_context at init,
 * from which they get the sample rate and, for the ladder, an offset that changes sign with each
 * call. Comparisons by exact equality therefore need both sides to make the same calls in the same
 * order from the same start.
 */
#include "dsp/engines/arc_engines_memoryless.h"
#include "dsp/modules/biquad_module.h"
#include "dsp/modules/env_follow_module.h"
#include "dsp/modules/ladder_module.h"
#include "dsp/modules/shaper_modules.h"
#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_dc_blocker.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Two partials and a jump, loud enough to reach the ladder's clamp.
std::vector<float> testSignal (int samples)
{
    // The two partials peak at 0.7 together, and the constant 0.3 from sample 1501 on lifts the
    // sum to at most 1.0. The step also makes a difference in the histories visible.
    std::vector<float> signal (samples);
    for (int n = 0; n < samples; ++n)
        signal[n] = static_cast<float> (0.45 * std::sin (probe::twoPi * 180.0 * n / 44100.0)
                                        + 0.25 * std::sin (probe::twoPi * 2700.0 * n / 44100.0) + (n > 1500 ? 0.3 : 0.0));
    return signal;
}

// The low-pass of the Audio EQ Cookbook (alpha = sin w0 / 2Q), computed in double.
std::vector<double> referenceLowPassImpulse (double hz, double q, double rate, int samples)
{
    const double w0 = probe::twoPi * hz / rate;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // All coefficients are divided by a0, so the recursion needs no division. At 1000 Hz, Q 1 and
    // 44100 Hz, alpha is 0.0710 and b0 is 0.0101326 / 2 / 1.0710 = 0.00473, which is also the
    // first output for an impulse.
    const double b0 = (1.0 - std::cos (w0)) / 2.0 / a0, b1 = (1.0 - std::cos (w0)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos (w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> h;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int n = 0; n < samples; ++n)
    {
        const double x = n == 0 ? 1.0 : 0.0;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value is moved first; the other way round both delays would hold the newest
        // sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        h.push_back (y);
    }
    return h;
}

// Starts from whatever history the state holds, so a caller that wants the pure impulse response
// has to initialise or reset the state first.
std::vector<float> biquadImpulse (BiquadState& state, int samples)
{
    std::vector<float> h;
    for (int n = 0; n < samples; ++n)
        h.push_back (biquadProcess (state, n == 0 ? 1.0f : 0.0f));
    return h;
}

// Resets first, so that the tail of an earlier measurement does not mix into this one, and gives
// the probe the rate of the state's own context, so that hz means the same to both.
float biquadGain (BiquadState& state, double hz)
{
    biquadReset (state);
    return probe::sineGain ([&] (float x) { return biquadProcess (state, x); }, hz, 1.0 / state.context->globalSampleRateInverse);
}
} // namespace

TEST (LadderModule, MatchesTheLadderOfFilterpodAndBiquadModuleItsBiquad)
{
    // The FILTERPOD output is (ladder + low-pass biquad) x 0.707, with ladder resonance
    // (9.2 r + 0.5) x 0.4 and biquad Q 20 r + 0.5. Separate contexts keep the offsets in step.
    vnsp_context podContext;
    vnsp_context moduleContext;
    vnsp_filterpod pod (podContext);
    LadderState ladder;
    BiquadState biquad;
    ladderInit (ladder, moduleContext);
    biquadInit (biquad, moduleContext);

    const float r = 0.3f;
    pod.setResonance (r);
    pod.setFrequency (1500.0f);
    // For r = 0.3 the ladder control gets 3.26 and the biquad a Q of 6.5. The expressions stay in
    // single precision, because the comparison below is exact.
    ladderSetParameter (ladder, ladderResonanceControl, 9.2f * r + 0.5f);
    ladderSetParameter (ladder, ladderCutoffControl, 1500.0f);
    biquadSetParameter (biquad, biquadQControl, 20.0f * r + 0.5f);
    biquadSetParameter (biquad, biquadFrequencyControl, 1500.0f);

    for (float x : testSignal (4000))
        ASSERT_EQ (pod.process (x), (ladderProcess (ladder, x) + biquadProcess (biquad, x)) * 0.707f);
    // Equal offsets at the end show that both ladders flipped the sign of theirs equally often,
    // modulo two.
    EXPECT_EQ (moduleContext.ladderOffset, podContext.ladderOffset);
}

TEST (LadderModule, MatchesTheFourPoleLadderFilter)
{
    // vnsp_filter_vn_moog keeps its own offset of 1e-5; giving the module's context the same start
    // makes the two offsets run alike. The filter tunes from 1 / rate in double, the module from
    // the context's single-precision reciprocal, hence the tolerance.
    vnsp_context context;
    context.ladderOffset = 1e-5;
    vnsp_filter_vn_moog moog;
    LadderState ladder;
    ladderInit (ladder, context);
    for (const float resonance : { 0.0f, 2.0f, 4.2f })
    {
        // Clears the histories, so that the ringing of one resonance does not run into the next.
        moog.reset();
        ladderReset (ladder);
        // The tuning has to come after ladderReset, which puts the cutoff at 20 Hz and the
        // feedback at zero.
        moog.setFrequency (800.0f);
        moog.setResonance (resonance);
        ladderSetParameter (ladder, ladderCutoffControl, 800.0f);
        ladderSetParameter (ladder, ladderResonanceControl, resonance);
        for (float x : testSignal (3000))
            ASSERT_NEAR (ladderProcess (ladder, x), moog.process (x), 1e-5f) << "resonance " << resonance;
    }
}

TEST (LadderModule, SharesTheInstanceOffsetAndResetsToTwentyHertz)
{
    vnsp_context context;
    LadderState first;
    LadderState second;
    ladderInit (first, context);
    ladderInit (second, context);
    // Each call flips the sign in the shared context: the first ladder leaves -1e-12 and the
    // second, reading the same context, turns it back to 1e-12. Two ladders with one context thus
    // depend on the order of their calls.
    ladderProcess (first, 0.0f);
    EXPECT_EQ (context.ladderOffset, -1e-12);
    ladderProcess (second, 0.0f);
    EXPECT_EQ (context.ladderOffset, 1e-12);

    // A fresh state starts at cutoff 0 and passes nothing; ladderReset tunes it to 20 Hz.
    LadderState fresh;
    ladderInit (fresh, context);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ (ladderProcess (fresh, 0.5f), 0.0f);
    // A resonance is set first to show that ladderReset takes it away again; without this the zero
    // checks below would say little.
    ladderSetParameter (fresh, ladderResonanceControl, 1.0f);
    ladderReset (fresh);
    EXPECT_EQ (fresh.cutoff, 20.0f);
    EXPECT_EQ (fresh.feedbackResonance, 0.0);
    // Reaches 20 Hz through the cutoff control instead of the reset, so equal g values show that
    // both ways tune alike.
    LadderState tuned;
    ladderInit (tuned, context);
    ladderSetParameter (tuned, ladderCutoffControl, 20.0f);
    EXPECT_EQ (fresh.ladder.g, tuned.ladder.g);
    EXPECT_EQ (fresh.ladder.feedback, 0.0);
    EXPECT_EQ (fresh.output, 0.0f);
}

// Compares the impulse response with the double reference, which covers all five coefficients at
// once, then checks that a used state can be initialised again.
TEST (BiquadModule, InitGivesTheCookbookLowPassAtOneKilohertzQOne)
{
    vnsp_context context;
    BiquadState state;
    biquadInit (state, context);
    const auto expected = referenceLowPassImpulse (1000.0, 1.0, 44100.0, 300);
    const auto actual = biquadImpulse (state, 300);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_NEAR (actual[n], expected[n], 1e-6) << "sample " << n;

    // A state that held another response at 1000 Hz is a low-pass again after biquadInit.
    biquadSetParameter (state, biquadTypeControl, 1.0f);
    // One sample puts something into the history. The exact comparison of the second response with
    // the first fails if biquadInit leaves either this history or the other response type behind.
    biquadProcess (state, 0.8f);
    biquadInit (state, context);
    const auto again = biquadImpulse (state, 300);
    EXPECT_EQ (again, actual);
}

TEST (BiquadModule, NineResponsesMeasuredWithSines)
{
    vnsp_context context;
    // Set before the states are initialised and tuned, so their coefficients are worked out for 48
    // kHz. The 19900 Hz probes then lie below the Nyquist frequency of 24000 Hz.
    context.setGlobalSampleRate (48000.0f);
    struct Case
    {
        int type;
        float gainDb;
        double hz;
        float expected, tolerance;
    };
    // 1900 Hz, Q 2, and +6 dB where a gain applies (A = 10^(6 / 40)). The probe frequencies avoid
    // short whole periods, whose few sample phases would miss the peak.
    const float a = std::pow (10.0f, 6.0f / 40.0f);
    using B = vnsp_cookbook_biquad;
    // At 1900 Hz the low-pass, high-pass and constant-skirt band-pass reach their Q of 2. With +6
    // dB, a is 1.4125 and a * a is 1.995, so peaking and shelves reach a * a in full, while a
    // shelf at its corner has half the decibels, hence a. Far below its centre the 0 dB band-pass
    // falls to about (20 / 1900) / 2 = 0.0053, within the tolerance of 0.005.
    const Case cases[] = {
        { B::lowPass, 0.0f, 20.0, 1.0f, 1e-3f },
        { B::lowPass, 0.0f, 1900.0, 2.0f, 2e-3f },
        { B::highPass, 0.0f, 19900.0, 1.0f, 2e-3f },
        { B::highPass, 0.0f, 1900.0, 2.0f, 2e-3f },
        { B::bandPassConstantSkirt, 0.0f, 1900.0, 2.0f, 2e-3f },
        { B::notch, 0.0f, 1900.0, 0.0f, 2e-3f },
        { B::notch, 0.0f, 20.0, 1.0f, 1e-3f },
        { B::peaking, 6.0f, 1900.0, a * a, 3e-3f },
        { B::peaking, 6.0f, 20.0, 1.0f, 1e-3f },
        { B::allPass, 0.0f, 700.0, 1.0f, 1e-3f },
        { B::allPass, 0.0f, 1900.0, 1.0f, 1e-3f },
        { B::bandPassZeroDbPeak, 0.0f, 1900.0, 1.0f, 1e-3f },
        { B::bandPassZeroDbPeak, 0.0f, 20.0, 0.005f, 1e-3f },
        { B::lowShelf, 6.0f, 20.0, a * a, 3e-3f },
        { B::lowShelf, 6.0f, 1900.0, a, 3e-3f },
        { B::highShelf, 6.0f, 19900.0, a * a, 5e-3f },
        { B::highShelf, 6.0f, 20.0, 1.0f, 1e-3f },
    };
    for (const Case& c : cases)
    {
        // A new state for each case, so that no type or gain is carried over from the case before.
        BiquadState state;
        biquadInit (state, context);
        biquadSetParameter (state, biquadFrequencyControl, 1900.0f);
        biquadSetParameter (state, biquadQControl, 2.0f);
        biquadSetParameter (state, biquadGainControl, c.gainDb);
        biquadSetParameter (state, biquadTypeControl, static_cast<float> (c.type));
        EXPECT_NEAR (biquadGain (state, c.hz), c.expected, c.tolerance) << "type " << c.type << " at " << c.hz << " Hz";
    }
}

TEST (BiquadModule, AlphaFromBandwidthAndShelfSlope)
{
    vnsp_context context;
    // A bandwidth of N octaves between the -3 dB points of the 0 dB band-pass.
    BiquadState band;
    // The centre stays at the initial 1000 Hz, so two octaves reach from 1000 / 2 = 500 Hz to 1000
    // x 2 = 2000 Hz, the two frequencies measured below.
    biquadInit (band, context);
    biquadSetParameter (band, biquadTypeControl, vnsp_cookbook_biquad::bandPassZeroDbPeak);
    biquadSetParameter (band, biquadBandwidthControl, 2.0f);
    // Setting the bandwidth does more than store a number: it also selects the form from which
    // alpha is computed from then on.
    EXPECT_EQ (band.biquad.alphaForm, vnsp_cookbook_biquad::alphaFromBandwidth);
    EXPECT_NEAR (biquadGain (band, 500.0), 0.70710678f, 2e-3f);
    EXPECT_NEAR (biquadGain (band, 2000.0), 0.70710678f, 2e-3f);

    // Slope 1 is the cookbook's Q of 1 / sqrt 2 for any gain.
    BiquadState bySlope;
    BiquadState byQ;
    for (BiquadState* s : { &bySlope, &byQ })
    {
        biquadInit (*s, context);
        biquadSetParameter (*s, biquadTypeControl, vnsp_cookbook_biquad::highShelf);
        biquadSetParameter (*s, biquadGainControl, -9.0f);
        biquadSetParameter (*s, biquadFrequencyControl, 3000.0f);
    }
    // The detour over 0.5 is needed. A state starts with slope 1, and setting a control to its
    // stored value does nothing, so setting 1 at once would leave alpha in the form it had.
    biquadSetParameter (bySlope, biquadSlopeControl, 0.5f);
    biquadSetParameter (bySlope, biquadSlopeControl, 1.0f);
    EXPECT_EQ (bySlope.biquad.alphaForm, biquadAlphaFromSlope);
    // At slope 1 the part of alpha that depends on the gain drops out, so the -9 dB above do not
    // disturb the match with a plain Q of 0.7071.
    biquadSetParameter (byQ, biquadQControl, 0.70710678f);
    EXPECT_NEAR (bySlope.biquad.alpha, byQ.biquad.alpha, 1e-6f);
    // And the slope takes part when the frequency moves on.
    biquadSetParameter (bySlope, biquadFrequencyControl, 6000.0f);
    // Both states must move together, since alpha also depends on the frequency. A slope that only
    // counted at the moment it was set would part from the Q version here.
    biquadSetParameter (byQ, biquadFrequencyControl, 6000.0f);
    EXPECT_NEAR (bySlope.biquad.alpha, byQ.biquad.alpha, 1e-6f);
}

TEST (BiquadModule, EqualValuesChangeNothingAndUnknownIdsRecompute)
{
    vnsp_context context;
    BiquadState state;
    biquadInit (state, context);
    // A copy of the coefficients rather than a reference, since the state's own are recomputed
    // further down.
    const vnsp_cookbook_biquad at44100 = state.biquad;

    // The rate moves; a known id with its stored value does not recompute, an unknown id does.
    context.setGlobalSampleRate (96000.0f);
    struct Stored
    {
        int id;
        float value;
    };
    // The values are those biquadInit leaves behind: 1000 Hz, Q 1, type 0, no gain, slope 1,
    // bandwidth 0.
    for (const Stored stored : { Stored { biquadFrequencyControl, 1000.0f }, Stored { biquadQControl, 1.0f },
                                 Stored { biquadTypeControl, 0.0f }, Stored { biquadGainControl, 0.0f },
                                 Stored { biquadSlopeControl, 1.0f }, Stored { biquadBandwidthControl, 0.0f } })
    {
        biquadSetParameter (state, stored.id, stored.value);
        // After the rate change a recomputation would give a different b0, so an unchanged one
        // proves that the call returned early.
        EXPECT_EQ (state.biquad.b0, at44100.b0) << "id " << stored.id;
    }
    // Matches no stored control and so forces the recomputation that picks up 96 kHz. 1000 Hz is
    // now a smaller part of the rate, and b0 falls from about 0.0047 to 0.0010.
    biquadSetParameter (state, 999, 0.0f);
    EXPECT_LT (state.biquad.b0, at44100.b0);

    // Types outside 0 to 8 keep the coefficients; NaN selects type 0.
    const vnsp_cookbook_biquad kept = state.biquad;
    biquadSetParameter (state, biquadTypeControl, 9.0f);
    EXPECT_EQ (state.biquad.b1, kept.b1);
    // Unlike 9, NaN is not passed over but ends up as the low-pass.
    biquadSetParameter (state, biquadTypeControl, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (state.biquad.responseType, 0);
}

TEST (EnvFollowModule, FollowsWithAttackAndRelease)
{
    vnsp_context context;
    EnvFollowState state;
    envFollowInit (state, context);
    // The coefficient is exp(-1 / 44.1) = 0.97757: one call toward a step of 1 covers 0.0224.
    EXPECT_NEAR (envFollowProcess (state, 1.0f), 1.0 - std::exp (-1.0 / 44.1), 1e-6);
    // Reading the value does not advance the envelope, so it can be called any number of times
    // between samples.
    EXPECT_EQ (envFollowGetValue (state), state.value);

    // 0.01 s is 441 samples at 44100 Hz, ten times the initial release, so the falling check below
    // can tell the two coefficients apart.
    envFollowSetParameter (state, envFollowReleaseControl, 0.01f);
    // 2000 samples are about 45 attack time constants, after which the envelope has practically
    // reached 1.
    for (int n = 0; n < 2000; ++n)
        envFollowProcess (state, 1.0f);
    const float before = envFollowGetValue (state);
    // Falling uses the release: exp(-1 / 441) of the gap remains.
    EXPECT_NEAR (envFollowProcess (state, 0.0f), before * std::exp (-1.0f / 441.0f), 1e-6f);
    EXPECT_EQ (state.input, 0.0f);

    // Writing the input control stores the sample without running the follower: the input changes
    // to 0.3, while the value stays where the last process call left it.
    envFollowSetParameter (state, envFollowInputControl, 0.3f);
    EXPECT_EQ (state.input, 0.3f);
    EXPECT_NEAR (envFollowGetValue (state), before * std::exp (-1.0f / 441.0f), 1e-6f);
}

TEST (EnvFollowModule, CoefficientsComeFromTheInstanceRate)
{
    vnsp_context context;
    context.setGlobalSampleRate (96000.0f);
    EnvFollowState state;
    envFollowInit (state, context);
    // 1 ms at 96 kHz is 96 samples, which gives exp(-1 / 96) = 0.98964.
    EXPECT_NEAR (state.attackCoefficient, std::exp (-1.0 / 96.0), 1e-7);
    EXPECT_FLOAT_EQ (state.attackComplement, 1.0f - state.attackCoefficient);

    context.setGlobalSampleRate (44100.0f);
    // Changing the context's rate leaves the coefficients in the state as they were. They follow
    // only once envFollowUpdateCoefficients is called, so a rate change has to be followed by that
    // call.
    EXPECT_NEAR (state.releaseCoefficient, std::exp (-1.0 / 96.0), 1e-7);
    envFollowUpdateCoefficients (state);
    EXPECT_NEAR (state.releaseCoefficient, std::exp (-1.0 / 44.1), 1e-7);
    EXPECT_NEAR (state.attackCoefficient, std::exp (-1.0 / 44.1), 1e-7);
}

// Puts a DC blocker behind the module and expects the engine's output exactly, which shows where
// the two differ and that the amount control means the same in both.
TEST (FuzzModule, IsTheFuzzEngineWithoutItsDcBlocker)
{
    for (const float amount : { 0.0f, 0.3f, 1.0f })
    {
        arcFuzz engine;
        engine.setParameter (0, amount);
        FuzzState state;
        fuzzInit (state);
        fuzzSetParameter (state, fuzzAmountControl, amount);
        // Needed because a fresh state is silent until its gain is set.
        fuzzSetParameter (state, fuzzGainControl, 1.0f);
        // New for each amount, like the engine, since a blocker carrying history from the previous
        // round would no longer match it.
        vnsp_filter_dc_blocker blocker;
        for (float x : testSignal (2000))
            ASSERT_EQ (blocker.process (fuzzProcess (state, x)), engine.process (x)) << "amount " << amount;
    }
}

TEST (FuzzModule, FreshStateIsSilentAndNanReadsTheCentre)
{
    FuzzState state;
    fuzzInit (state);
    EXPECT_EQ (fuzzProcess (state, 0.7f), 0.0f);
    fuzzSetParameter (state, fuzzGainControl, 2.0f);
    // Id 631 has no effect: the next output is still the curve's centre value of 0.001333 times
    // the gain of 2.
    fuzzSetParameter (state, 631, 5.0f);
    EXPECT_FLOAT_EQ (fuzzProcess (state, 0.0f), 2.0f * 0.001333f);
    EXPECT_EQ (fuzzProcess (state, std::numeric_limits<float>::quiet_NaN()), fuzzProcess (state, 0.0f));
    // The output field keeps the last result. The calls before this line and the one in it all
    // give the centre value, so it does not matter which argument is evaluated first.
    EXPECT_EQ (state.output, fuzzProcess (state, 0.0f));
}

TEST (ClipModule, LimitsAtTheStoredBoundsAndMatchesTheClipEngine)
{
    ClipState state;
    clipInit (state);
    clipSetParameter (state, clipLowControl, -0.2f);
    clipSetParameter (state, clipHighControl, 0.3f);
    EXPECT_EQ (clipProcess (state, 1.0f), 0.3f);
    EXPECT_EQ (clipProcess (state, -1.0f), -0.2f);
    EXPECT_EQ (clipProcess (state, 0.1f), 0.1f);
    // An id that the module does not know changes neither the gain nor the bounds, so 0.1 still
    // passes unaltered.
    clipSetParameter (state, 605, 3.0f);
    EXPECT_EQ (clipProcess (state, 0.1f), 0.1f);

    // The engine's knobs map to gain 9v + 1, low -v, high v.
    const float knobs[] = { 0.2f, 0.35f, 0.6f };
    arcClip engine;
    for (int k = 0; k < 3; ++k)
        engine.setParameter (k, knobs[k]);
    // The knobs 0.2, 0.35 and 0.6 become gain 2.8, low bound -0.35 and high bound 0.6. Writing the
    // expressions as the engine maps them keeps the rounding equal for the exact comparison.
    clipSetParameter (state, clipGainControl, knobs[0] * 9.0f + 1.0f);
    clipSetParameter (state, clipLowControl, -knobs[1]);
    clipSetParameter (state, clipHighControl, knobs[2]);
    for (float x : testSignal (1000))
        ASSERT_EQ (clipProcess (state, x), engine.process (x));
}

TEST (SineWarpModule, MatchesTheWarpEngine)
{
    // The three knobs give factors of 0.5, 1 and 3.7, so the warp is compared below, at and well
    // above the factor of 1.
    for (const float knob : { 0.0f, 0.125f, 0.8f })
    {
        arcSineWarp engine;
        engine.setParameter (0, knob);
        SineWarpState state;
        sineWarpInit (state);
        // Any id sets the factor; the engine maps its knob to 4v + 0.5.
        sineWarpSetParameter (state, 12345, knob * 4.0f + 0.5f);
        for (float x : testSignal (1000))
            ASSERT_EQ (sineWarpProcess (state, x), engine.process (x)) << "knob " << knob;
    }
    SineWarpState fresh;
    sineWarpInit (fresh);
    // With the initial factor an input of 0.25 lands on the crest of the sine, a quarter of a
    // cycle.
    EXPECT_NEAR (sineWarpProcess (fresh, 0.25f), 1.0f, 1e-7f);
}
