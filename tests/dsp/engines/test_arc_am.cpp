/*
 * Runs the ring modulator engine beside a reference oscillator built from the same oscillator
 * functions, so most outputs can be compared exactly. The engine multiplies its input by a mix of
 * 1 and a driven, clamped sine. With a constant input of 1, full AMOUNT and SHAPE at 0, the output
 * is the bare sine, which exposes frequency and phase. Engine and reference must start at the same
 * phase and be stepped once per sample together.
 */
#include "dsp/engines/arc_am.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{
constexpr int amountKnob = 0;
constexpr int freqKnob = 1;
constexpr int shapeKnob = 2;

// An oscillator set up the way the engine's FREQ knob sets its own.
struct ReferenceSine
{
    ReferenceSine (float hz, float rate)
    {
        // The rate must be in the context before the frequency is set, because the phase step is
        // worked out at that moment.
        context.setGlobalSampleRate (rate);
        oscInit (state, context);
        oscSetParameter (state, oscFrequencyControl, hz);
    }
    float next() { return oscProcess (state); }

    vnsp_context context;
    OscillatorState state;
};
} // namespace

TEST (RingMod, AmountZeroPassesTheInput)
{
    vnsp_context context;
    arcAM engine (context);
    engine.setParameter (freqKnob, 0.7f);
    engine.setParameter (shapeKnob, 1.0f);
    engine.setParameter (amountKnob, 0.0f);
    for (int n = 0; n < 300; ++n)
    {
        const float x = 0.9f * std::sin (0.05f * static_cast<float> (n));
        // Exact equality holds because the sine is weighted by 0 and the constant by 1, whatever
        // FREQ and SHAPE are.
        ASSERT_EQ (engine.process (x), x) << n;
    }
}

TEST (RingMod, FullAmountOnAConstantInputIsTheOscillatorSine)
{
    vnsp_context context;
    arcAM engine (context);
    engine.setParameter (amountKnob, 1.0f);
    engine.setParameter (shapeKnob, 0.0f);
    engine.setParameter (freqKnob, 0.5f); // 440 Hz
    ReferenceSine reference (440.0f, 44100.0f);
    for (int n = 1; n <= 500; ++n)
    {
        const float out = engine.process (1.0f);
        ASSERT_EQ (out, reference.next()) << n;
        // The table's second and fourth quarters lag the true sine by up to one entry.
        ASSERT_NEAR (out, std::sin (6.283185307179586 * 440.0 * n / 44100.0), 0.015) << n;
    }
}

TEST (RingMod, FreqSpansFortyToEightHundredFortyHertz)
{
    // FREQ is linear, 40 + 800 x knob, so 0.25 gives 240 Hz.
    const std::pair<float, float> knobAndHz[] = { { 0.0f, 40.0f }, { 1.0f, 840.0f }, { 0.25f, 240.0f } };
    for (const auto& [knob, hz] : knobAndHz)
    {
        vnsp_context context;
        arcAM engine (context);
        engine.setParameter (amountKnob, 1.0f);
        engine.setParameter (shapeKnob, 0.0f);
        engine.setParameter (freqKnob, knob);
        ReferenceSine reference (hz, 44100.0f);
        for (int n = 0; n < 2000; ++n)
            ASSERT_EQ (engine.process (1.0f), reference.next()) << knob << " " << n;
    }
}

TEST (RingMod, ShapeDrivesTheSineIntoTheClampAndAmountMixesItWithTheInput)
{
    // SHAPE is a drive of 1 + 2 x knob.
    const std::pair<float, float> knobAndShape[] = { { 1.0f, 3.0f }, { 0.5f, 2.0f } };
    for (const auto& [knob, shape] : knobAndShape)
    {
        vnsp_context context;
        arcAM engine (context);
        engine.setParameter (freqKnob, 0.5f);
        engine.setParameter (shapeKnob, knob);
        engine.setParameter (amountKnob, 0.5f);
        ReferenceSine reference (440.0f, 44100.0f);
        int clamped = 0;
        for (int n = 0; n < 1000; ++n)
        {
            const float o = reference.next();
            const float s = std::fmax (-1.0f, std::fmin (1.0f, o * shape));
            clamped += (std::fabs (s) == 1.0f);
            ASSERT_FLOAT_EQ (engine.process (0.8f), (0.5f * s + 0.5f) * 0.8f) << knob << " " << n;
        }
        // The sine exceeds 1/3 for about 78% of the cycle and 1/2 for about 67%, so both drives
        // clear 500 of 1000 samples.
        EXPECT_GT (clamped, 500) << knob; // |sin| > 1/shape for most of the cycle
    }
}

TEST (RingMod, FrequencyFollowsARateChangeOnlyWhenFreqIsSetAgain)
{
    vnsp_context context;
    arcAM engine (context);
    engine.setParameter (amountKnob, 1.0f);
    engine.setParameter (shapeKnob, 0.0f);
    engine.setParameter (freqKnob, 0.5f);

    context.setGlobalSampleRate (96000.0f);
    engine.setSampleRate (96000.0f);
    // The engine still uses the phase step for 44100 Hz, which at 96000 Hz would sound at about
    // 958 Hz, so the reference stays at the old rate.
    ReferenceSine at44100 (440.0f, 44100.0f);
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ (engine.process (1.0f), at44100.next()) << n;

    engine.setParameter (freqKnob, 0.5f);
    ReferenceSine at96000 (440.0f, 96000.0f);
    // Setting FREQ keeps the engine's phase, so the new reference has to continue from where the
    // old one stopped instead of from 0.
    at96000.state.phase = at44100.state.phase;
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ (engine.process (1.0f), at96000.next()) << n;
}
