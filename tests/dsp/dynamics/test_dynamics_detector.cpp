/*
 * Checks the dynamics detector through its setters and getters, without running audio through it.
 * Times, rate and threshold go in, and the derived coefficients and linear levels are compared
 * with values worked out here. The stereo variant is checked against separate mono detectors given
 * the same settings, so its expected values need no formula.
 */
#include "dsp/dynamics/vnsp_dynamics_detector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One-pole step size: the share of the remaining distance covered per sample. For 0.002 s at 44100
// Hz that is 88.2 samples, giving about 0.01127.
float coefficient (double seconds, double rate) { return static_cast<float> (1.0 - std::exp (-1.0 / (seconds * rate))); }
} // namespace

TEST (DynamicsDetector, CoefficientsFollowTimesAndRateWithHalfTheReleaseTime)
{
    vnsp_dynamics_detector detector;
    detector.setAttack (0.002f);
    detector.setRelease (0.2f);
    EXPECT_NEAR (detector.getAttackCoefficient(), coefficient (0.002, 44100.0), 1e-6f);
    EXPECT_NEAR (detector.getReleaseCoefficient(), coefficient (0.1, 44100.0), 1e-7f);

    // A new rate keeps the halved release time.
    detector.setSampleRate (96000.0f);
    EXPECT_EQ (detector.getSampleRate(), 96000.0f);
    EXPECT_NEAR (detector.getAttackCoefficient(), coefficient (0.002, 96000.0), 1e-6f);
    EXPECT_NEAR (detector.getReleaseCoefficient(), coefficient (0.1, 96000.0), 1e-7f);
}

TEST (DynamicsDetector, ThresholdStoresTheLevelAndOneThreeDecibelsBelow)
{
    vnsp_dynamics_detector detector;
    struct Case
    {
        // The lower level is 10^((dB - 3) / 20), so 6 dB stores 10^0.3 = 1.9953 and 10^0.15 =
        // 1.4125.
        float dB, level, lower;
    };
    for (const Case c : { Case { 0.0f, 1.0f, 0.70794578f }, Case { -20.0f, 0.1f, 0.070794578f }, Case { 6.0f, 1.9952623f, 1.4125376f } })
    {
        detector.setThreshold (c.dB);
        EXPECT_FLOAT_EQ (detector.getThreshold(), c.level) << c.dB << " dB";
        EXPECT_FLOAT_EQ (detector.getLowerThreshold(), c.lower) << c.dB << " dB";
    }
    detector.setRatio (4.0f);
    EXPECT_EQ (detector.getRatio(), 4.0f);
}

namespace
{
// Moves the detector's state so that reset has something to undo.
class movedDetector : public vnsp_dynamics_detector
{
public:
    movedDetector()
    {
        envelope = 0.25f;
        gainReduction = -6.0f;
    }
};
} // namespace

TEST (DynamicsDetector, ResetSetsTheEnvelopeToFullScale)
{
    movedDetector detector;
    detector.reset();
    EXPECT_EQ (detector.getEnvelope(), 1.0f);
    EXPECT_EQ (detector.getGainReduction(), 0.0f);
}

TEST (DynamicsDetector, StereoRateReachesBothChannels)
{
    vnsp_dynamics_detector_stereo stereo;
    stereo.left.setRelease (0.05f);
    stereo.right.setAttack (0.03f);
    // Set after the channel times, so both channels must recompute from their own times and not
    // fall back to defaults. The stereo object also has coefficients of its own, which the channel
    // settings must leave alone.
    stereo.setSampleRate (48000.0f);

    vnsp_dynamics_detector left;
    left.setRelease (0.05f);
    left.setSampleRate (48000.0f);
    vnsp_dynamics_detector right;
    right.setAttack (0.03f);
    right.setSampleRate (48000.0f);
    vnsp_dynamics_detector own;
    own.setSampleRate (48000.0f);

    EXPECT_EQ (stereo.getSampleRate(), 48000.0f);
    EXPECT_EQ (stereo.getAttackCoefficient(), own.getAttackCoefficient());
    EXPECT_EQ (stereo.getReleaseCoefficient(), own.getReleaseCoefficient());
    EXPECT_EQ (stereo.left.getReleaseCoefficient(), left.getReleaseCoefficient());
    EXPECT_EQ (stereo.left.getSampleRate(), 48000.0f);
    EXPECT_EQ (stereo.right.getAttackCoefficient(), right.getAttackCoefficient());
    EXPECT_EQ (stereo.right.getSampleRate(), 48000.0f);
}
