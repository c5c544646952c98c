/*
 * Checks the shared base of the signal blocks: the sample rate with its derived values, the
 * filter's default pass-through, its block loop, and when its setters recompute. A small filter
 * with a one-sample memory counts recomputations and exposes its state, so calls made by the base
 * class become visible. The context test covers the separate global rate and its reciprocal.
 */
#include "dsp/base/vnsp_block.h"
#include "dsp/base/vnsp_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Counts coefficient updates so the setters' change test can be observed.
class CountingFilter : public vnsp_filter
{
public:
    void updateCoefficients() override { ++updates; }
    // The output depends on all earlier samples, so a skipped, repeated or reordered sample
    // changes the result.
    float process (float x) override { return state = 0.5f * state + x; }
    void reset() override { state = 0.0f; }
    int updates = 0;
    float state = 0.0f;
};
} // namespace

TEST (Block, FreshBlockHoldsDefaultRateAndNewRateOnSet)
{
    vnsp_block block;
    EXPECT_EQ (block.getSampleRate(), 44100.0f);
    EXPECT_FLOAT_EQ (block.getSamplePeriod(), 2.2675737e-05f);
    EXPECT_FLOAT_EQ (block.getSamplesPerMillisecond(), 44.1f);

    block.setSampleRate (48000.0f);
    EXPECT_EQ (block.getSampleRate(), 48000.0f);
    EXPECT_FLOAT_EQ (block.getSamplePeriod(), 2.0833333e-05f);
    EXPECT_FLOAT_EQ (block.getSamplesPerMillisecond(), 48.0f);
}

TEST (Block, PlainFilterPassesEverySampleUnchanged)
{
    vnsp_filter filter;
    filter.setFrequency (123.0f);
    filter.setResonance (0.9f);
    for (float x : { 0.0f, 1.0f, -0.75f, 1e-30f, 3.5f })
        EXPECT_EQ (filter.process (x), x);
}

TEST (Block, ProcessBlockCountZeroWritesNothingAndInPlaceMatchesSeparateBuffers)
{
    CountingFilter filter;
    std::vector<float> out (4, 42.0f);
    const float in[4] = { 1.0f, 2.0f, 3.0f, 4.0f };
    // A count of 0 must leave the state alone as well, or the next run would no longer match the
    // fresh second filter.
    filter.processBlock (in, out.data(), 0);
    EXPECT_EQ (out, std::vector<float> (4, 42.0f));

    filter.processBlock (in, out.data(), 4);
    std::vector<float> inPlace (in, in + 4);
    CountingFilter second;
    // With the same buffer for input and output, each sample has to be read before its result is
    // written over it.
    second.processBlock (inPlace.data(), inPlace.data(), 4);
    EXPECT_EQ (inPlace, out);
    // The state runs 1, 2.5, 4.25, 6.125 across the four samples.
    EXPECT_EQ (out[3], 4.0f + 0.5f * (3.0f + 0.5f * (2.0f + 0.5f * 1.0f)));
}

TEST (Block, FrequencyAndResonanceRecomputeOnlyOnChangeWithNaNAlwaysAChange)
{
    CountingFilter filter;
    filter.setFrequency (500.0f);
    filter.setFrequency (500.0f);
    EXPECT_EQ (filter.updates, 1);
    filter.setResonance (0.3f);
    filter.setResonance (0.3f);
    EXPECT_EQ (filter.updates, 2);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is unequal to itself, so a test for a changed value lets both calls through. The four
    // NaN calls raise the count from 2 to 6.
    filter.setFrequency (nan);
    filter.setFrequency (nan);
    filter.setResonance (nan);
    filter.setResonance (nan);
    EXPECT_EQ (filter.updates, 6);
}

TEST (Block, FilterSampleRateClearsStateThenRecomputes)
{
    CountingFilter filter;
    filter.process (1.0f);
    filter.setSampleRate (96000.0f);
    // The first sample left the state at 1, so 0 here shows that the rate change reset the filter.
    EXPECT_EQ (filter.state, 0.0f);
    EXPECT_EQ (filter.updates, 1);
    EXPECT_EQ (filter.getSampleRate(), 96000.0f);
}

TEST (Context, GlobalSampleRateStoresRateAndSinglePrecisionReciprocal)
{
    vnsp_context context;
    EXPECT_EQ (context.globalSampleRate, 44100.0f);
    EXPECT_EQ (context.globalSampleRateInverse, 1.0f / 44100.0f);
    context.setGlobalSampleRate (48000.0f);
    EXPECT_EQ (context.globalSampleRate, 48000.0f);
    EXPECT_FLOAT_EQ (context.globalSampleRateInverse, 2.0833333e-05f);
    // The exact comparison demands the result of a float division; EXPECT_FLOAT_EQ alone would
    // accept a few representable values to either side.
    EXPECT_EQ (context.globalSampleRateInverse, 1.0f / 48000.0f);
}
