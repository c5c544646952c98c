/*
 * Checks the multi-mode biquad against the single-response filters, and the shelves against the
 * gain they are set to. The multi-mode tests compare outputs exactly, so both sides must get the
 * same settings and start from matching histories. The shelf tests measure sine gains instead and
 * allow small tolerances in decibels.
 */
#include "dsp/modules/vnsp_filter_rbj_cookbook.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Needs a gain above zero, as zero gives minus infinity. A gain of 2 is about 6.02 dB.
float decibels (float gain) { return 20.0f * std::log10 (gain); }
} // namespace

TEST (MultiModeBiquad, TypesZeroToTwoAreTheResponseClasses)
{
    vnsp_filter_rbj_low_pass lowPass;
    vnsp_filter_rbj_high_pass highPass;
    vnsp_filter_rbj_band_pass bandPass;
    vnsp_filter* references[] = { &lowPass, &highPass, &bandPass };
    for (int type = 0; type < 3; ++type)
    {
        // A new object for each type, so no history or coefficients carry over from the type
        // before.
        vnsp_filter_rbj_multi_mode multi;
        multi.setType (type);
        for (vnsp_filter* f : { static_cast<vnsp_filter*> (&multi), references[type] })
        {
            f->setFrequency (1800.0f);
            f->setResonance (2.5f);
        }
        EXPECT_EQ (probe::twoToneResponse (multi, 2000), probe::twoToneResponse (*references[type], 2000)) << "type " << type;
    }
}

TEST (MultiModeBiquad, ChangingTheTypeClearsTheHistoryAndOtherTypesKeepTheCoefficients)
{
    vnsp_filter_rbj_multi_mode multi;
    multi.setFrequency (900.0f);
    multi.setType (1);
    probe::twoToneResponse (multi, 400);
    // The 400 samples above have filled the history. The later match with a fresh high-pass
    // therefore holds only if this change clears it while leaving the coefficients of type 1 in
    // place.
    multi.setType (7);
    EXPECT_EQ (multi.getType(), 7);

    vnsp_filter_rbj_high_pass highPass;
    highPass.setFrequency (900.0f);
    EXPECT_EQ (multi.getB0(), highPass.getB0());
    EXPECT_EQ (multi.getA1(), highPass.getA1());
    EXPECT_EQ (probe::twoToneResponse (multi, 400), probe::twoToneResponse (highPass, 400));

    // Setting the same type again keeps the history.
    vnsp_filter_rbj_multi_mode twin = multi;
    // The twin was copied before this call and still holds the history, so a clear here would make
    // the two outputs differ.
    multi.setType (7);
    EXPECT_EQ (probe::twoToneResponse (multi, 50), probe::twoToneResponse (twin, 50));
}

TEST (CookbookShelf, ShelvesByTheGainWithHalfTheGainAtTheCorner)
{
    struct Case
    {
        bool high;
        float dB;
    };
    for (const Case c : { Case { false, 12.0f }, Case { false, -6.0f }, Case { true, 9.0f }, Case { true, -12.0f } })
    {
        vnsp_filter_rbj_low_shelf low;
        vnsp_filter_rbj_high_shelf high;
        // One branch is cast to the base class because the two shelf types have no common type of
        // their own; the other then converts to it.
        vnsp_filter_rbj_shelf& shelf = c.high ? static_cast<vnsp_filter_rbj_shelf&> (high) : low;
        shelf.setFrequency (1000.0f);
        shelf.setGain (c.dB);
        // 20 Hz and 18000 Hz lie far enough from the 1000 Hz corner for the gain to have levelled
        // out. Which end is shelved swaps with the kind of shelf.
        const float shelved = decibels (probe::filterGain (shelf, c.high ? 18000.0 : 20.0));
        const float flat = decibels (probe::filterGain (shelf, c.high ? 20.0 : 18000.0));
        EXPECT_NEAR (shelved, c.dB, 0.1f) << (c.high ? "high " : "low ") << c.dB;
        EXPECT_NEAR (flat, 0.0f, 0.1f) << (c.high ? "high " : "low ") << c.dB;
        // Half is meant in decibels: a 12 dB shelf measures 6 dB at its corner, a factor of about
        // 2 where the full shelf has about 4.
        EXPECT_NEAR (decibels (probe::filterGain (shelf, 1000.0)), c.dB / 2.0f, 0.05f) << (c.high ? "high " : "low ") << c.dB;
    }
}

TEST (CookbookShelf, SteeperSlopeNarrowsTheTransition)
{
    vnsp_filter_rbj_low_shelf gentle;
    vnsp_filter_rbj_low_shelf steep;
    for (vnsp_filter_rbj_shelf* s : { &gentle, &steep })
    {
        s->setFrequency (1000.0f);
        s->setGain (12.0f);
    }
    // Only this shelf gets a slope; the steep one keeps its default.
    gentle.setSlope (0.3f);
    EXPECT_EQ (gentle.getSlope(), 0.3f);
    // An octave above the corner the steeper shelf has let go of more of its gain.
    EXPECT_LT (probe::filterGain (steep, 2000.0), probe::filterGain (gentle, 2000.0));
    // Both still meet half the gain at the corner.
    EXPECT_NEAR (decibels (probe::filterGain (gentle, 1000.0)), 6.0f, 0.05f);
}

TEST (CookbookShelf, ZeroGainIsFlat)
{
    vnsp_filter_rbj_high_shelf shelf;
    // No gain is set, so this also relies on a new shelf starting at 0 dB.
    shelf.setFrequency (3000.0f);
    for (const double hz : { 100.0, 3000.0, 15000.0 })
        EXPECT_NEAR (probe::filterGain (shelf, hz), 1.0f, 1e-4f) << hz << " Hz";
}
