/*
 * Compares a high-pass cascade with two separate high-pass sections connected in the same order,
 * and requires exactly equal output. The reference pair has one section fixed at Q 1 and one at
 * the Q expected from the resonance control. Further tests measure the gain well below and above
 * the cutoff, and check that a rate change retunes and clears both sections.
 */
#include "dsp/filters/vnsp_filter_4php.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The cascade as two separate high-pass sections: the fixed Q 1 one first.
struct SectionPair
{
    explicit SectionPair (float q) { resonant.setResonance (q); fixed.setResonance (1.0f); }
    // The inner call runs first, so the fixed section feeds the resonant one; with exact
    // comparison this order matters.
    float process (float x) { return resonant.process (fixed.process (x)); }
    vnsp_filter_rbj_high_pass resonant, fixed;
};

// The sine phase starts at 0 in each call, while the filter keeps its state from earlier calls.
template <typename Filter>
std::vector<float> run (Filter& filter, int samples, double rate = 44100.0)
{
    std::vector<float> output;
    for (int n = 0; n < samples; ++n)
        output.push_back (filter.process (static_cast<float> (0.5 * std::sin (probe::twoPi * 700.0 * n / rate)
                                                              + 0.3 * std::sin (probe::twoPi * 5300.0 * n / rate))));
    return output;
}
} // namespace

TEST (HighPassCascade, RunsAFixedQOneSectionThenOneWhoseQFollowsTheResonance)
{
    struct Case
    {
        float control, q;
    };
    // The expected Q is 1 + 12 x control, so 0.5 gives 7.
    for (const Case c : { Case { 0.0f, 1.0f }, Case { 0.5f, 7.0f }, Case { 1.0f, 13.0f } })
    {
        SCOPED_TRACE (c.control);
        vnsp_filter_4PHP cascade;
        cascade.setResonanceNormalised (c.control);
        cascade.setFrequency (2000.0f);
        EXPECT_EQ (cascade.getResonance(), c.q);
        EXPECT_EQ (cascade.getFrequency(), 2000.0f);

        SectionPair sections (c.q);
        sections.resonant.setFrequency (2000.0f);
        sections.fixed.setFrequency (2000.0f);
        EXPECT_EQ (run (cascade, 3000), run (sections, 3000));
    }
}

TEST (HighPassCascade, CutsLowSinesAndPassesHighOnes)
{
    vnsp_filter_4PHP cascade;
    cascade.setResonanceNormalised (0.0f);
    cascade.setFrequency (1000.0f);
    const auto gain = [&] (double hz) { return probe::sineGain ([&] (float x) { return cascade.process (x); }, hz); };
    // At a tenth of the cutoff, two second-order sections leave about 0.01 x 0.01 = 1e-4, well
    // under the limit.
    EXPECT_LT (gain (100.0), 1e-3f);
    EXPECT_NEAR (gain (15000.0), 1.0f, 0.01f);
}

TEST (HighPassCascade, SampleRateReachesBothSectionsAndClearsThem)
{
    vnsp_filter_4PHP cascade;
    cascade.setResonanceNormalised (0.25f);
    cascade.setFrequency (3000.0f);
    run (cascade, 1001);
    cascade.setSampleRate (48000.0f);
    EXPECT_EQ (cascade.getSampleRate(), 48000.0f);

    // 1001 samples flipped each section's offset: the reference sections run one sample first.
    SectionPair sections (4.0f);
    sections.process (0.0f);
    for (vnsp_filter_rbj_high_pass* section : { &sections.resonant, &sections.fixed })
    {
        section->setSampleRate (48000.0f);
        // The reference is given its frequency again, but the cascade is not: equal output shows
        // that its rate change kept 3000 Hz and retuned both sections.
        section->setFrequency (3000.0f);
    }
    EXPECT_EQ (run (cascade, 3000, 48000.0), run (sections, 3000, 48000.0));
}
