/*
 * Compares the creakbox module with the filter class of the same name and checks its DC gain, its
 * parameter limits and its warp table. The module keeps only its state between calls; normalised
 * cutoff, resonance, input and the frequency in Hz are passed in with each sample. The caller
 * therefore has to supply what the filter class works out or adds for itself.
 */
#include "dsp/modules/creakbox_module.h"
#include "dsp/filters/vnsp_filter_creakbox.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (CreakboxModule, IsTheFilterGivenTheFiltersInputOffset)
{
    for (const float resonance : { 0.0f, 0.6f, 1.0f })
    {
        vnsp_filter_creakbox filter;
        filter.setSampleRate (48000.0f);
        filter.setResonance (resonance);
        CreakboxState state;
        creakboxInit (state);
        for (int n = 0; n < 4000; ++n)
        {
            // A sweep from 200 Hz to about 8 kHz, set every sample.
            const float hz = 200.0f * std::pow (40.0f, n / 4000.0f);
            // Has to precede the process calls, since getNormalisedCutoff() below must already
            // belong to this sample's frequency.
            filter.setFrequency (hz);
            const float x = static_cast<float> (0.6 * std::sin (probe::twoPi * 440.0 * n / 48000.0));
            // Added in single precision, where it is lost beside most samples but survives at x =
            // 0, as for n = 0.
            const double withOffset = x + 1e-12f;
            ASSERT_EQ (static_cast<float> (creakboxProcess (state, filter.getNormalisedCutoff(), resonance, withOffset, hz)),
                       filter.process (x))
                << "resonance " << resonance << ", sample " << n;
        }
    }
}

TEST (CreakboxModule, ConstantInputSettlesToItself)
{
    CreakboxState state;
    creakboxInit (state);
    double y = 0.0;
    // Long enough for the start-up ringing to die away below 1e-12; the gain at DC is 1 in spite
    // of the resonance.
    for (int n = 0; n < 20000; ++n)
        y = creakboxProcess (state, 1000.0 / 44100.0, 0.5, 0.5, 1000.0);
    EXPECT_NEAR (y, 0.5, 1e-12);
}

TEST (CreakboxModule, ClampsCutoffAndResonance)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double cutoff, resonance, clampedCutoff, clampedResonance;
    };
    // The bounds are the single-precision 0.01 and 0.7.
    for (const Case c : { Case { 0.001, 0.5, 0.01f, 0.5 }, Case { 0.9, 0.5, 0.7f, 0.5 }, Case { nan, 0.5, 0.01f, 0.5 },
                          Case { 0.1, -0.5, 0.1, 0.0 }, Case { 0.1, 3.0, 0.1, 1.0 } })
    {
        CreakboxState state;
        creakboxInit (state);
        // Gets the limited values directly, so exact equality shows that 0.001, for instance, acts
        // just as 0.01f does. NaN takes the lower bound.
        CreakboxState twin;
        creakboxInit (twin);
        for (int n = 0; n < 500; ++n)
        {
            const double x = std::sin (n * 0.05);
            // The real frequency still enters the feedback, whatever the normalised cutoff.
            ASSERT_EQ (creakboxProcess (state, c.cutoff, c.resonance, x, 3000.0),
                       creakboxProcess (twin, c.clampedCutoff, c.clampedResonance, x, 3000.0))
                << c.cutoff << " / " << c.resonance;
        }
    }
}

TEST (CreakboxModule, InitClearsAndTheTableStaysAsBuilt)
{
    CreakboxState state;
    creakboxInit (state);
    creakboxSetParameter (state, 200, 5000.0f);
    for (int n = 0; n < 100; ++n)
        creakboxProcess (state, 0.1, 0.9, 1.0, 4410.0);
    creakboxInit (state);
    EXPECT_EQ (state.y, 0.0);
    EXPECT_EQ (state.s, 0.0);

    const auto& table = creakboxWarpTable();
    // Copies the values, because the reference above would simply show the refilled table.
    const auto before = table;
    creakboxFillTable();
    EXPECT_EQ (&creakboxWarpTable(), &table);
    EXPECT_EQ (table, before);
    EXPECT_NEAR (table[1], 0.094892, 5e-7);
}
