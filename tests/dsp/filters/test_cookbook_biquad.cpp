/*
 * Sets the public fields of a biquad, calls recompute with the sample period, and judges the
 * coefficients that come out. Gains are measured by running sines through a small recursive filter
 * that reads those coefficients, one table row per response type and probe frequency. The other
 * tests compare alpha for two ways of stating the width, and check that selector values without a
 * match leave earlier results in place.
 */
#include "dsp/filters/vnsp_cookbook_biquad.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

namespace
{
// Direct form I over the un-normalised coefficients.
struct Runner
{
    // Keeps a reference, so the biquad must outlive the runner, and a later recompute would act on
    // the next sample.
    explicit Runner (const vnsp_cookbook_biquad& c) : c (c) {}
    float operator() (float x)
    {
        // The whole sum is scaled by inverseA0, so y1 and y2 hold finished outputs and must not be
        // scaled again.
        const float y = c.inverseA0 * (c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    const vnsp_cookbook_biquad& c;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct ResponseCase
{
    int response;
    double probeHz;
    float expectedGain;
};

// 1 kHz, Q 2, gain A 2 (+12 dB peak and shelf gain A^2 = 4) at 44100 Hz.
const ResponseCase responseCases[] = {
    { vnsp_cookbook_biquad::lowPass, 20.0, 1.0f },
    { vnsp_cookbook_biquad::lowPass, 1000.0, 2.0f },             // Q at the corner
    { vnsp_cookbook_biquad::highPass, 15000.0, 1.0f },
    { vnsp_cookbook_biquad::highPass, 40.0, 0.0f },
    { vnsp_cookbook_biquad::bandPassConstantSkirt, 1000.0, 2.0f }, // peak gain Q
    { vnsp_cookbook_biquad::notch, 1000.0, 0.0f },
    { vnsp_cookbook_biquad::notch, 100.0, 1.0f },
    { vnsp_cookbook_biquad::peaking, 1000.0, 4.0f },
    { vnsp_cookbook_biquad::peaking, 20.0, 1.0f },
    { vnsp_cookbook_biquad::allPass, 300.0, 1.0f },
    { vnsp_cookbook_biquad::allPass, 5000.0, 1.0f },
    { vnsp_cookbook_biquad::bandPassZeroDbPeak, 1000.0, 1.0f },
    { vnsp_cookbook_biquad::lowShelf, 20.0, 4.0f },
    { vnsp_cookbook_biquad::lowShelf, 15000.0, 1.0f },
    { vnsp_cookbook_biquad::highShelf, 15000.0, 4.0f },
    { vnsp_cookbook_biquad::highShelf, 20.0, 1.0f },
};
} // namespace

TEST (CookbookBiquad, EachResponseHasItsGainWhereTheCookbookPutsIt)
{
    for (const auto& c : responseCases)
    {
        vnsp_cookbook_biquad biquad;
        biquad.responseType = c.response;
        biquad.q = 2.0f;
        biquad.gainA = 2.0f;
        // The fields have to be set first, because the coefficients are derived from them here.
        biquad.recompute (1.0f / 44100.0f);
        Runner run (biquad);
        // The fixed 0.03 leaves room where the expected gain is 0; a gain of 4 is allowed 0.03 +
        // 0.08 = 0.11.
        EXPECT_NEAR (probe::sineGain (run, c.probeHz), c.expectedGain, 0.03f + 0.02f * c.expectedGain)
            << "response " << c.response << " at " << c.probeHz << " Hz";
    }
}

TEST (CookbookBiquad, BandwidthFormGivesTheSameFilterAsItsEquivalentQ)
{
    // One octave of bandwidth is Q 1.4142 (to the cookbook's bilinear warping near 1 kHz).
    vnsp_cookbook_biquad byQ, byBandwidth;
    byQ.responseType = byBandwidth.responseType = vnsp_cookbook_biquad::bandPassZeroDbPeak;
    byQ.q = 1.4142136f;
    byBandwidth.alphaForm = vnsp_cookbook_biquad::alphaFromBandwidth;
    byBandwidth.bandwidth = 1.0f;
    byQ.recompute (1.0f / 44100.0f);
    byBandwidth.recompute (1.0f / 44100.0f);
    EXPECT_NEAR (byBandwidth.alpha, byQ.alpha, 0.01f * byQ.alpha);
}

TEST (CookbookBiquad, UnknownFormAndResponseKeepWhatWasThere)
{
    vnsp_cookbook_biquad biquad;
    biquad.recompute (1.0f / 44100.0f);
    const float alpha = biquad.alpha, b0 = biquad.b0, a1 = biquad.a1;

    biquad.alphaForm = 7;
    biquad.responseType = 9;
    // A new frequency would change alpha and the coefficients under a known form and response, so
    // equal values below show that they were kept.
    biquad.frequency = 3000.0f;
    biquad.recompute (1.0f / 44100.0f);
    EXPECT_EQ (biquad.alpha, alpha);
    EXPECT_EQ (biquad.b0, b0);
    EXPECT_EQ (biquad.a1, a1);
    EXPECT_NE (biquad.w0, 0.0f);
}
