/*
 * Drives the mirror engine with loud and quiet samples and follows its buffer. A sample whose
 * square exceeds the threshold is recorded and passed on with gain. Other samples are replaced by
 * the recording, played backwards and inverted. Playback starts one slot past the newest
 * recording, runs down to slot 0 and then starts over with the decay applied, so the order of loud
 * and quiet calls decides each result.
 */
#include "dsp/engines/arc_mirror.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
constexpr int threshKnob = 0;
constexpr int decayKnob = 1;
constexpr int gainKnob = 2;

struct Mirror : arcMirror
{
    Mirror (float thresh, float decay, float gain)
    {
        setParameter (threshKnob, thresh);
        setParameter (decayKnob, decay);
        setParameter (gainKnob, gain);
    }

    std::vector<float> run (const std::vector<float>& input)
    {
        std::vector<float> out;
        for (float x : input)
            out.push_back (process (x));
        return out;
    }
};
} // namespace

TEST (Mirror, QuietStretchesPlayTheRecordingBackwardsInverted)
{
    const float a = 0.9f, b = -0.8f, c = 0.7f;
    Mirror engine (0.5f, 1.0f, 1.0f); // threshold 0.05, no decay, unity gain
    EXPECT_EQ (engine.run ({ a, b, c }), (std::vector<float> { a, b, c }));
    // Three recordings fill slots 0 to 2, so a pass takes four calls, from the empty slot 3 down
    // to slot 0. The quiet input's own value, 0.1 or 0, does not reach the output.
    EXPECT_EQ (engine.run ({ 0.1f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f }),
               (std::vector<float> { 0.0f, -c, -b, -a, 0.0f, -c, -b, -a, 0.0f }));
}

TEST (Mirror, DecayScalesEachFurtherPass)
{
    const float a = 0.9f, b = -0.8f;
    // The decay follows 1 - (1 - knob)^2, so 0.5 gives 0.75.
    const std::pair<float, float> knobAndDecay[] = { { 0.5f, 0.75f }, { 0.0f, 0.0f } };
    for (const auto& [decayKnobValue, decay] : knobAndDecay)
    {
        Mirror engine (0.5f, decayKnobValue, 1.0f);
        engine.run ({ a, b });
        const std::vector<float> out = engine.run (std::vector<float> (9, 0.0f));
        const float twice = decay * decay;
        const std::vector<float> expected { 0.0f, -b, -a, 0.0f, -b * decay, -a * decay, 0.0f, -b * twice, -a * twice };
        EXPECT_EQ (out, expected) << decayKnobValue;
    }
}

TEST (Mirror, ThreshZeroRecordsEveryNonZeroSample)
{
    Mirror engine (0.0f, 1.0f, 1.0f);
    // Even 1e-6 squared is above a threshold of 0, while an exact 0 is not and starts playback.
    EXPECT_EQ (engine.run ({ 0.1f, -0.2f, 1e-6f, 0.0f, 0.0f, 0.0f }),
               (std::vector<float> { 0.1f, -0.2f, 1e-6f, 0.0f, -1e-6f, 0.2f }));
}

TEST (Mirror, FreshEngineCompareIsStrictAgainstAQuarterPowerAndGainIsPointFour)
{
    arcMirror engine;
    EXPECT_FLOAT_EQ (engine.process (0.6f), 0.24f); // 0.36 > 0.25 records
    EXPECT_EQ (engine.process (0.5f), -0.0f);        // 0.25 plays back slot 1, still 0
    EXPECT_FLOAT_EQ (engine.process (0.0f), -0.24f);
}

TEST (Mirror, ThreshAndGainKnobs)
{
    // The threshold is 0.2 x THRESH squared, compared with the squared sample.
    Mirror engine (1.0f, 1.0f, 0.5f); // threshold 0.2, gain 0.75
    EXPECT_FLOAT_EQ (engine.process (0.45f), 0.45f * 0.75f); // 0.2025 records
    EXPECT_FLOAT_EQ (engine.process (0.44f), 0.0f);          // 0.1936 plays back slot 1
    EXPECT_FLOAT_EQ (engine.process (0.44f), -0.45f * 0.75f);

    Mirror halfThresh (0.5f, 1.0f, 1.0f); // threshold 0.5 x 0.5 x 0.2 = 0.05
    EXPECT_EQ (halfThresh.process (0.23f), 0.23f);  // 0.0529 records
    EXPECT_EQ (halfThresh.process (0.22f), 0.0f);   // 0.0484 plays back slot 1
    EXPECT_EQ (halfThresh.process (0.22f), -0.23f);
}

TEST (Mirror, RecordingRestoresTheFullPlaybackLevel)
{
    const float a = 0.9f, b = -0.8f;
    Mirror engine (0.5f, 0.5f, 1.0f); // decay 0.75
    engine.run ({ a });
    EXPECT_EQ (engine.run ({ 0.0f, 0.0f, 0.0f, 0.0f }), (std::vector<float> { 0.0f, -a, 0.0f, -a * 0.75f }));
    engine.run ({ b });
    // The new sample lands in slot 1 after the earlier one, and both play at full level although
    // the previous pass had decayed to 0.75.
    EXPECT_EQ (engine.run ({ 0.0f, 0.0f, 0.0f, 0.0f }), (std::vector<float> { 0.0f, -b, -a, 0.0f }));
}

TEST (Mirror, RecordingWrapsAroundTheBuffer)
{
    std::vector<float> loud;
    // One sample more than the buffer holds, so the last one overwrites slot 0. The small slope
    // gives neighbouring samples different values, which shows which slot is read.
    for (int n = 0; n <= arcMirror::bufferSize; ++n)
        loud.push_back (0.6f + 1e-5f * static_cast<float> (n));
    Mirror engine (0.5f, 1.0f, 1.0f);
    engine.run (loud);
    // The last sample went to slot 0; playback starts at slot 1, the second sample recorded.
    EXPECT_EQ (engine.run ({ 0.0f, 0.0f, 0.0f, 0.0f }),
               (std::vector<float> { -loud[1], -loud.back(), -loud[1], -loud.back() }));
}
