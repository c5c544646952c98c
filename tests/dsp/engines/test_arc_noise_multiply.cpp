/*
 * Checks an engine that multiplies its input by 1 plus band-passed noise. The noise comes from an
 * integer generator whose state lives in the context, so engines built on the same context draw
 * from one sequence. The expected sequence is recomputed here, sent through a separate filter with
 * matching settings and compared exactly, one draw per processed sample.
 */
#include "dsp/engines/arc_noise_multiply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int amountKnob = 0;
constexpr int freqKnob = 1;
constexpr int qKnob = 2;

// The generator's values with 32-bit wrap, computed in 64 bits.
std::vector<int32_t> noiseSequence (int count)
{
    std::vector<int32_t> values;
    int64_t state = 1337;
    for (int i = 0; i < count; ++i)
    {
        // The state stays below 2^32 and 16807 is below 2^15, so the product fits in 64 bits. The
        // mask does the wrap, and the line below maps values from 2^31 up to negative ones.
        state = (state * 16807) & 0xffffffff;
        values.push_back (static_cast<int32_t> (state >= 0x80000000LL ? state - 0x100000000LL : state));
    }
    return values;
}

float input (int n)
{
    return 0.7f * std::sin (0.01f * static_cast<float> (n));
}
} // namespace

TEST (NoiseMultiply, GeneratorStartsFrom1337AndWrapsAt32Bits)
{
    const std::vector<int32_t> expected = noiseSequence (1000);
    EXPECT_EQ (expected[0], 22470959);
    EXPECT_EQ (expected[1], -287714135);
    EXPECT_EQ (expected[2], 521708351);

    vnsp_context context;
    arcNoiseMultiply engine (context);
    engine.setParameter (amountKnob, 0.0f);
    for (int n = 0; n < 1000; ++n)
    {
        const float x = input (n);
        ASSERT_EQ (engine.process (x), x) << n; // AMOUNT 0 passes the input
        ASSERT_EQ (context.noiseState, expected[n]) << n; // but still advances the noise
    }
}

TEST (NoiseMultiply, EnginesOfOneInstanceShareTheGeneratorInCallOrder)
{
    const std::vector<int32_t> expected = noiseSequence (4);
    vnsp_context instance;
    vnsp_context otherInstance;
    arcNoiseMultiply first (instance);
    arcNoiseMultiply second (instance);
    arcNoiseMultiply elsewhere (otherInstance);

    first.process (0.1f);
    EXPECT_EQ (instance.noiseState, expected[0]);
    second.process (0.1f);
    EXPECT_EQ (instance.noiseState, expected[1]);
    // The first engine gets the third value, not its second, because the other engine's call has
    // advanced the shared state.
    first.process (0.1f);
    EXPECT_EQ (instance.noiseState, expected[2]);

    elsewhere.process (0.1f);
    EXPECT_EQ (otherInstance.noiseState, expected[0]);
    EXPECT_EQ (instance.noiseState, expected[2]);
}

TEST (NoiseMultiply, MultipliesByOnePlusBandPassedNoise)
{
    struct Case
    {
        float amount, freq, q;
        float amountGain, hz;
    };
    // The amount gain follows 1 - (1 - knob)^2, so 0.5 gives 0.75. The centre frequency is 50 +
    // 3000 x FREQ, so 0.5 gives 1550 Hz.
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f, 50.0f },
        { 0.5f, 0.5f, 1.0f, 0.75f, 1550.0f },
        { 1.0f, 1.0f, 0.3f, 1.0f, 3050.0f },
    };
    const std::vector<int32_t> noise = noiseSequence (2000);
    for (const Case& c : cases)
    {
        vnsp_context context;
        arcNoiseMultiply engine (context);
        engine.setParameter (amountKnob, c.amount);
        engine.setParameter (freqKnob, c.freq);
        engine.setParameter (qKnob, c.q);

        vnsp_filter_rbj_band_pass_gain_comp reference;
        reference.setFrequency (c.hz);
        reference.setResonanceNormalised (c.q);
        for (int n = 0; n < 2000; ++n)
        {
            // The factor is about 2^-31 and brings the 32-bit noise into roughly -1 to 1. The
            // filter must see the whole sequence from the first value, as its state has to match
            // the engine's.
            const float b = reference.process (static_cast<float> (noise[n]) * 4.656613e-10f);
            ASSERT_EQ (engine.process (input (n)), (b * c.amountGain + 1.0f) * input (n)) << n;
        }
    }
}
