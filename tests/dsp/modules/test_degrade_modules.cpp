/*
 * Tests the bit reducer and the sample-and-hold one by one, then chains them and expects the
 * output of the degrade engine. The reducer turns a sample into an integer word with 2^23 steps
 * per unit, clears low bits by a shift and scales the word back. Its shift follows from the number
 * of bits kept, and a reload setting governs how often it latches a new word. The expected values
 * are exact, since words and results fit the scaling by powers of two.
 */
#include "dsp/engines/arc_degrade.h"
#include "dsp/modules/degrade_modules.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
std::vector<float> testSignal (int samples)
{
    std::vector<float> signal (samples);
    for (int n = 0; n < samples; ++n)
        signal[n] = static_cast<float> (0.7 * std::sin (probe::twoPi * 330.0 * n / 44100.0)
                                        + 0.2 * std::sin (probe::twoPi * 4100.0 * n / 44100.0));
    return signal;
}

// A bit reducer that latches every call, so that no bits of older samples are ORed in.
BitReduceState cleanReducer (float bitsKept)
{
    BitReduceState state;
    bitReduceInit (state);
    bitReduceSetParameter (state, bitReduceReloadControl, 0.0f);
    bitReduceSetParameter (state, bitReduceBitsControl, bitsKept);
    return state;
}
} // namespace

TEST (BitReduceModule, BitsKeptGiveTheShift)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float bitsKept;
        int shift;
    };
    // 0 to 24 bits kept give shifts 24 to 0; beyond, the shift stays within a 32-bit word.
    for (const Case c : { Case { 16.0f, 8 }, Case { 24.0f, 0 }, Case { 0.0f, 24 }, Case { 16.5f, 7 }, Case { 25.0f, 0 },
                          Case { 1000.0f, 0 }, Case { -7.0f, 31 }, Case { -50.0f, 31 }, Case { nan, 0 } })
    {
        BitReduceState state;
        bitReduceInit (state);
        // The shift is 24 minus the bits kept with its fraction cut off: 16.5 gives 7.5 and so 7.
        // -7 gives exactly 31, and -50 is held there, because shifting a 32-bit word by 32 or more
        // is undefined.
        bitReduceSetParameter (state, bitReduceBitsControl, c.bitsKept);
        EXPECT_EQ (state.shift, c.shift) << c.bitsKept << " bits";
    }
}

TEST (BitReduceModule, ClearsTheLowBitsOfTheWord)
{
    struct Case
    {
        float bitsKept, x, y;
    };
    // 0.3 is word 2516582; keeping 16 bits clears the low 8: 2516480 x 2^-23.
    for (const Case c : { Case { 24.0f, 0.3f, 2516582.0f / 8388608.0f }, Case { 16.0f, 0.3f, 2516480.0f / 8388608.0f },
                          Case { 0.0f, -0.5f, -2.0f }, Case { 0.0f, 0.5f, 0.0f }, Case { 1.0f, -0.5f, -1.0f } })
    {
        // Negative words round downwards. -0.5 is word -4194304; a shift by 24 leaves -1, and
        // shifting back gives -2^24, which is -2.0. With one bit kept the shift is 23 and the
        // result -1.0. The positive 0.5 becomes 0 instead.
        BitReduceState state = cleanReducer (c.bitsKept);
        EXPECT_EQ (bitReduceProcess (state, c.x), c.y) << c.bitsKept << " bits, x " << c.x;
        EXPECT_EQ (state.output, c.y);
    }

    // Outside the word range the result saturates instead of overflowing.
    BitReduceState state = cleanReducer (24.0f);
    // The largest 32-bit word is about 2^31, and 2^31 x 2^-23 = 256.
    EXPECT_EQ (bitReduceProcess (state, 1000.0f), 256.0f);
    EXPECT_EQ (bitReduceProcess (state, -1000.0f), -256.0f);
}

TEST (BitReduceModule, InitRestoresAUsedState)
{
    BitReduceState used;
    bitReduceInit (used);
    bitReduceSetParameter (used, bitReduceBitsControl, 10.0f);
    bitReduceSetParameter (used, bitReduceReloadControl, 7.0f);
    for (float x : testSignal (50))
        bitReduceProcess (used, x);
    // Has to undo the settings as well as the latched word and the progress towards the next
    // latch, or some of the 300 samples below would differ.
    bitReduceInit (used);

    BitReduceState fresh;
    bitReduceInit (fresh);
    for (float x : testSignal (300))
        ASSERT_EQ (bitReduceProcess (used, x), bitReduceProcess (fresh, x));
}

TEST (SampleHoldModule, HalfRateTakesEverySecondInputFromTheSecond)
{
    SampleHoldState state;
    sampleHoldInit (state);
    // The id plays no part here: 77 sets the rate, as 0 does in the chain with the engine.
    sampleHoldSetParameter (state, 77, 0.5f);
    // The first call still gives the initial 0, the second takes its input of 2 and the third
    // repeats it.
    const float expected[] = { 0.0f, 2.0f, 2.0f, 4.0f, 4.0f, 6.0f };
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ (sampleHoldProcess (state, static_cast<float> (n + 1)), expected[n]) << "call " << n + 1;

    // The default rate of 1 passes every input.
    sampleHoldInit (state);
    for (float x : { 0.3f, -0.2f, 0.9f })
        EXPECT_EQ (sampleHoldProcess (state, x), x);
}

TEST (DegradeModules, HoldThenReduceIsTheDegradeEngine)
{
    // DEGRADE maps RATE to 1 - 0.99v, BITS to 24 - (1 - v) x 16 and ERROR to 100v.
    struct Knobs
    {
        float rate, bits, error;
    };
    for (const Knobs k : { Knobs { 0.0f, 0.5f, 0.0f }, Knobs { 0.7f, 0.25f, 0.05f }, Knobs { 0.95f, 1.0f, 0.3f } })
    {
        arcDegrade engine;
        engine.setParameter (0, k.rate);
        engine.setParameter (1, k.bits);
        engine.setParameter (2, k.error);
        SampleHoldState hold;
        sampleHoldInit (hold);
        sampleHoldSetParameter (hold, 0, 1.0f - 0.99f * k.rate);
        BitReduceState reduce;
        bitReduceInit (reduce);
        // This control takes the bits kept, not the shift. Knob 0.5 gives 8 bits kept, from which
        // the reducer derives the shift 24 - 8 = 16 of the mapping above.
        bitReduceSetParameter (reduce, bitReduceBitsControl, (1.0f - k.bits) * 16.0f);
        bitReduceSetParameter (reduce, bitReduceReloadControl, 100.0f * k.error);
        // The hold has to come first, so that the reducer sees repeated samples; its reload counts
        // calls, not new inputs.
        for (float x : testSignal (3000))
            ASSERT_EQ (bitReduceProcess (reduce, sampleHoldProcess (hold, x)), engine.process (x))
                << "knobs " << k.rate << " " << k.bits << " " << k.error;
    }
}
