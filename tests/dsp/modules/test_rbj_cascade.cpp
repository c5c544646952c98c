/*
 * Checks that a cascade of equal filter sections behaves like one section applied several times in
 * a row. Gains measured with sines are compared with powers of a single section's gain, and
 * settings made on the cascade are read back from its sections. A second test compares a used and
 * reset cascade with a fresh one, sample by sample.
 */
#include "dsp/filters/vnsp_filter_rbj.h"
#include "dsp/modules/vnsp_filter_rbj_cascade.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (BiquadCascade, GainIsTheSectionGainToTheNumberOfSections)
{
    vnsp_filter_rbj_cascade<vnsp_filter_rbj_low_pass, 2> two;
    vnsp_filter_rbj_cascade<vnsp_filter_rbj_high_pass, 3> three;
    vnsp_filter_rbj_low_pass lowPass;
    vnsp_filter_rbj_high_pass highPass;
    // The single sections get the same rate and frequency as the cascades, otherwise their gains
    // could not be compared.
    for (vnsp_filter* f : std::vector<vnsp_filter*> { &two, &three, &lowPass, &highPass })
    {
        f->setSampleRate (48000.0f);
        f->setFrequency (1500.0f);
    }
    for (const double hz : { 310.0, 1550.0, 6100.0 })
    {
        // Gains in series multiply: a section gain of 0.5 gives 0.25 through two sections and
        // 0.125 through three.
        EXPECT_NEAR (probe::filterGain (two, hz, 48000.0), std::pow (probe::filterGain (lowPass, hz, 48000.0), 2.0f), 1e-3f) << hz << " Hz";
        EXPECT_NEAR (probe::filterGain (three, hz, 48000.0), std::pow (probe::filterGain (highPass, hz, 48000.0), 3.0f), 1e-3f) << hz << " Hz";
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (three.section (i).getFrequency(), 1500.0f) << "section " << i;
        EXPECT_EQ (three.section (i).getSampleRate(), 48000.0f) << "section " << i;
    }
}

TEST (BiquadCascade, ResetClearsEverySection)
{
    vnsp_filter_rbj_cascade<vnsp_filter_rbj_low_pass, 3> used;
    vnsp_filter_rbj_cascade<vnsp_filter_rbj_low_pass, 3> fresh;
    probe::twoToneResponse (used, 500);
    used.reset();
    // The offsets' signs differ after an odd number of samples only; 500 keeps them in step.
    EXPECT_EQ (probe::twoToneResponse (used, 300), probe::twoToneResponse (fresh, 300));
}
