/*
 * Exercises a compressor whose envelope starts at full scale, decays by a release share per sample
 * and is pulled up by louder input. The envelope is turned into a level in dB, compared with the
 * threshold and scaled by the ratio into a gain change, which is applied between the input and
 * output gains. A probe subclass reads the envelope and coefficients directly. Further tests cover
 * the stereo and external detector paths, and which setters recompute what. Envelope state carries
 * over between calls, so the order of the process calls within a test matters.
 */
#include "dsp/dynamics/vnsp_compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Reads the time coefficients and the envelope, which the outputs only show through log and pow.
struct CompressorProbe : vnsp_compressor
{
    float attack() const { return attackCoefficient; }
    float release() const { return releaseCoefficient; }
    float peak() const { return envelope; }
};

// The processor's ballistics.
void useProcessorTimes (vnsp_compressor& compressor)
{
    // Threshold and gains keep their built values, so tests that depend on others set them
    // separately. The time setters use the rate in force at the call, which is why a test that
    // wants another rate from the start sets it first.
    compressor.setRatio (1000.0f);
    compressor.setAttack (0.0005f);
    compressor.setRelease (0.05f);
}

// 1 - exp (-1 / (44100 * 0.0005)): the exponent is -1 / 22.05 = -0.04535.
constexpr float processorAttack = 0.044338465f;
// The same formula with 0.05 seconds, so the exponent is -1 / 2205.
constexpr float processorRelease = 0.00045341253f;
// The share of a constant input at which decay and attack balance. With the release applied first
// and the attack then closing part of the remaining gap, it is a / (a + r - a * r) = 0.0443385 /
// 0.0447718 = 0.99032.
constexpr float settledShare = 0.99032f;
} // namespace

TEST (Compressor, TimeCoefficientsAt44100)
{
    CompressorProbe compressor;
    // Such small coefficients show the float spacing just below 1, which is 2^-24: this one is 38
    // steps and the release 4 steps. Subtracting from 1 in double precision would give different
    // values.
    EXPECT_FLOAT_EQ (compressor.attack(), 2.2649765e-6f);
    EXPECT_FLOAT_EQ (compressor.release(), 2.3841858e-7f);

    useProcessorTimes (compressor);
    EXPECT_FLOAT_EQ (compressor.attack(), processorAttack);
    EXPECT_FLOAT_EQ (compressor.release(), processorRelease);
}

TEST (Compressor, SampleRateChangeRecomputesCoefficientsAndKeepsTheEnvelope)
{
    CompressorProbe compressor;
    useProcessorTimes (compressor);
    // A hundred silent samples bring the envelope to about 0.956, so a rate change that reset it
    // to 1 would be noticed.
    for (int n = 0; n < 100; ++n)
        compressor.process (0.0f);
    const float envelopeBefore = compressor.peak();

    // Twice the rate at half the time gives the same per-sample coefficient.
    CompressorProbe longerTimes;
    longerTimes.setAttack (0.001f);
    longerTimes.setRelease (0.1f);
    compressor.setSampleRate (88200.0f);
    EXPECT_FLOAT_EQ (compressor.attack(), longerTimes.attack());
    EXPECT_FLOAT_EQ (compressor.release(), longerTimes.release());
    EXPECT_EQ (compressor.peak(), envelopeBefore);
    EXPECT_EQ (compressor.getSampleRate(), 88200.0f);

    compressor.setSampleRate (44100.0f);
    EXPECT_FLOAT_EQ (compressor.attack(), processorAttack);
    EXPECT_FLOAT_EQ (compressor.release(), processorRelease);
}

TEST (Compressor, EnvelopeStartsAtFullScaleAndResetRestoresIt)
{
    CompressorProbe compressor;
    useProcessorTimes (compressor);
    compressor.setThreshold (-30.0f);
    EXPECT_EQ (compressor.peak(), 1.0f);

    // The first sample of a quiet input is compressed as if a full-scale peak had just passed.
    const float first = compressor.process (0.01f);
    // The envelope is still almost 1, so the level is about 30 dB over the threshold and the
    // change about -29.97 dB, a factor near 0.032.
    EXPECT_LT (compressor.getGainChangeDb(), -29.0f);
    EXPECT_LT (first, 0.01f * 0.04f);

    for (int n = 0; n < 50000; ++n)
        compressor.process (0.0f);
    ASSERT_LT (compressor.peak(), 0.001f);
    compressor.reset();
    EXPECT_EQ (compressor.peak(), 1.0f);
    EXPECT_FLOAT_EQ (compressor.release(), processorRelease);

    // Reset touches the envelope only: the last gain change stays.
    compressor.process (1.0f);
    const float changeBeforeReset = compressor.getGainChangeDb();
    ASSERT_LT (changeBeforeReset, -29.0f);
    compressor.reset();
    EXPECT_EQ (compressor.getGainChangeDb(), changeBeforeReset);
}

TEST (Compressor, BuiltSettingsCompressAFullScaleEnvelopeByFiveDecibels)
{
    // Ratio 2 and threshold -10 dB, unity input and output gains: the full-scale envelope a new
    // compressor starts with (0 dB) is 10 dB over and comes down by 5 dB.
    vnsp_compressor compressor;
    const float out = compressor.process (0.5f);
    EXPECT_NEAR (compressor.getGainChangeDb(), -5.0f, 1e-5f);
    EXPECT_FLOAT_EQ (out, 0.5f * std::pow (10.0f, compressor.getGainChangeDb() * 0.05f));

    // The stored threshold and the one the processing reads agree from the start.
    compressor.setThreshold (-10.0f);
    compressor.process (0.5f);
    EXPECT_NEAR (compressor.getGainChangeDb(), -5.0f, 1e-5f);
}

TEST (Compressor, SameTimeAgainComputesNothingWhileANewRateRecomputesRegardless)
{
    CompressorProbe compressor;
    useProcessorTimes (compressor);
    const float attackAt44100 = compressor.attack();
    const float releaseAt44100 = compressor.release();

    // The block's own setter moves the rate without recomputing, so only a setter that
    // recomputes can change the coefficients now.
    compressor.vnsp_block::setSampleRate (88200.0f);
    compressor.setAttack (0.0005f);
    compressor.setRelease (0.05f);
    EXPECT_EQ (compressor.attack(), attackAt44100);
    EXPECT_EQ (compressor.release(), releaseAt44100);

    CompressorProbe at88200;
    at88200.setSampleRate (88200.0f);
    useProcessorTimes (at88200);
    // Going to another time and back defeats the unchanged-value check, so the attack is now
    // computed at 88200. The release keeps its old coefficient until the compressor's own rate
    // setter runs.
    compressor.setAttack (0.002f);
    compressor.setAttack (0.0005f);
    EXPECT_EQ (compressor.attack(), at88200.attack());
    EXPECT_EQ (compressor.release(), releaseAt44100);
    compressor.setSampleRate (88200.0f);
    EXPECT_EQ (compressor.release(), at88200.release());
}

TEST (Compressor, SilenceDecaysTheEnvelopeByOneMinusReleaseUntilTheLevelReadsMinus100)
{
    CompressorProbe compressor;
    useProcessorTimes (compressor);
    // Ratio 0.5 turns the gain change into level - threshold, so -100 dB shows as exactly 20.
    compressor.setRatio (0.5f);
    compressor.setThreshold (-120.0f);

    float previous = compressor.peak();
    int samples = 0;
    while (compressor.peak() >= 0.00001f)
    {
        compressor.process (0.0f);
        // The tolerance covers float rounding in the multiplication and the division.
        ASSERT_NEAR (compressor.peak() / previous, 1.0f - processorRelease, 2e-7f) << "sample " << samples;
        if (compressor.peak() >= 0.00001f)
        {
            // While the envelope is at or above 0.00001 the level must still follow it; the -100
            // dB floor may not set in early.
            ASSERT_GT (compressor.getGainChangeDb(), 20.0f);
        }
        previous = compressor.peak();
        // Also bounds the loop, which would otherwise run forever if the envelope stopped
        // decaying.
        ASSERT_LT (++samples, 30000);
    }
    // The last sample took the envelope below 0.00001, where the level is fixed at -100: (1 / 0.5
    // - 1) * (-100 + 120) = 20.
    EXPECT_EQ (compressor.getGainChangeDb(), 20.0f);
    // ln(1e-5) / ln(1 - release), about 25385 samples.
    EXPECT_NEAR (samples, 25385, 30);
}

// Above the threshold the change is (1 / ratio - 1) * (level - threshold), so ratio 1000 gives the
// factor -0.999: at 0 dB, a threshold of -30 yields -29.97. A level at or below the threshold
// yields 0, never a boost.
TEST (Compressor, GainChangeAgainstThreshold)
{
    struct Case
    {
        float threshold;
        float expectedDb;
    };
    // An infinite release holds the envelope at its start of exactly 1 (0 dB).
    for (const Case c : { Case { 0.0f, 0.0f }, Case { 0.5f, 0.0f }, Case { -6.0f, -0.999f * 6.0f }, Case { -30.0f, -0.999f * 30.0f } })
    {
        vnsp_compressor compressor;
        compressor.setRatio (1000.0f);
        // The exponent becomes 0 and so does the release coefficient. The input of 0.5 stays below
        // the envelope and cannot move it either.
        compressor.setRelease (std::numeric_limits<float>::infinity());
        compressor.setThreshold (c.threshold);
        const float out = compressor.process (0.5f);
        EXPECT_FLOAT_EQ (compressor.getGainChangeDb(), c.expectedDb) << "threshold " << c.threshold;
        EXPECT_FLOAT_EQ (out, 0.5f * std::pow (10.0f, c.expectedDb / 20.0f)) << "threshold " << c.threshold;
    }
}

TEST (Compressor, RatioOneLeavesOnlyTheInputAndOutputGains)
{
    vnsp_compressor compressor;
    compressor.setRatio (1.0f);
    compressor.setThreshold (-60.0f);
    compressor.setInputGain (20.0f);
    compressor.setOutputGain (-6.0f);
    for (const float x : { 0.001f, 0.05f, -0.3f, 1.0f, 4.0f })
    {
        const float out = compressor.process (x);
        EXPECT_EQ (compressor.getGainChangeDb(), 0.0f) << x;
        // The gains are plain factors, 20 dB being 10 and -6 dB being 0.50118723. Nothing clips:
        // an input of 4 comes out near 20.05.
        EXPECT_FLOAT_EQ (out, x * 10.0f * 0.50118723f) << x;
    }
}

// All five detector paths must settle on the same envelope, about 0.49516 or -6.105 dB. That is
// 23.895 dB over the threshold, so the change is about -23.87 dB. The negative inputs show that
// the detector uses the magnitude.
TEST (Compressor, ConstantDetectorSettlesJustBelowItAndRatio1000CompressesTheExcess)
{
    enum class Path { mono, stereoLeft, stereoRight, external, externalNegative };
    const float d = 0.5f;
    const float threshold = -30.0f;
    for (const Path path : { Path::mono, Path::stereoLeft, Path::stereoRight, Path::external, Path::externalNegative })
    {
        CompressorProbe compressor;
        useProcessorTimes (compressor);
        compressor.setThreshold (threshold);
        if (path == Path::external || path == Path::externalNegative)
        {
            // Nonzero values other than 1 switch the external detector on too.
            compressor.setExternalDetectorEnabled (7);
            compressor.setExternalDetectorLevel (path == Path::external ? d : -d);
            // The external level is not scaled by the input gain, and the input plays no part.
            compressor.setInputGain (12.0f);
        }
        // Start from silence so the attack has to bring the envelope up.
        for (int n = 0; n < 30000; ++n)
            compressor.process (0.0f);
        float outLeft = 0.0f, outRight = 0.0f;
        for (int n = 0; n < 5000; ++n)
        {
            switch (path)
            {
                case Path::mono: compressor.process (d); break;
                case Path::stereoLeft: compressor.processStereo (d, 0.0f, &outLeft, &outRight); break;
                case Path::stereoRight: compressor.processStereo (0.0f, -d, &outLeft, &outRight); break;
                case Path::external:
                case Path::externalNegative: compressor.processStereo (0.01f, -0.02f, &outLeft, &outRight); break;
            }
        }
        const int index = static_cast<int> (path);
        EXPECT_NEAR (compressor.peak(), settledShare * d, 2e-6f) << "path " << index;
        const float level = 20.0f * std::log10 (settledShare * d);
        EXPECT_NEAR (compressor.getGainChangeDb(), -0.999f * (level - threshold), 2e-4f) << "path " << index;
    }
}

TEST (Compressor, StereoSharesOneGainDrivenByTheLouderChannel)
{
    vnsp_compressor stereo, mono;
    for (vnsp_compressor* c : { &stereo, &mono })
    {
        useProcessorTimes (*c);
        c->setThreshold (-24.0f);
        c->setInputGain (6.0f);
        c->setOutputGain (3.0f);
    }
    const float inputFactor = std::pow (10.0f, 6.0f / 20.0f);
    const float outputFactor = std::pow (10.0f, 3.0f / 20.0f);
    for (int n = 0; n < 4000; ++n)
    {
        const float left = 0.9f * std::sin (0.02f * static_cast<float> (n));
        // Near the zero crossings of the sine this channel is the louder one. The results still
        // match the mono compressor exactly, because the envelope falls so slowly between peaks
        // that it stays far above 0.01 times the input gain and the quiet sample cannot raise it.
        const float quietRight = 0.01f;
        float outLeft = 0.0f, outRight = 0.0f;
        stereo.processStereo (left, quietRight, &outLeft, &outRight);
        const float monoOut = mono.process (left);

        ASSERT_EQ (stereo.getGainChangeDb(), mono.getGainChangeDb()) << n;
        ASSERT_FLOAT_EQ (outLeft, monoOut) << n;
        ASSERT_FLOAT_EQ (outRight, quietRight * inputFactor * stereo.getGain() * outputFactor) << n;
        ASSERT_EQ (stereo.getGain(), stereo.getCurrentGain());
    }
    EXPECT_LT (stereo.getGain(), 0.5f);

    // Starting from 1 shows that silence is really written to both outputs.
    float outLeft = 1.0f, outRight = 1.0f;
    stereo.processStereo (0.0f, 0.0f, &outLeft, &outRight);
    EXPECT_EQ (outLeft, 0.0f);
    EXPECT_EQ (outRight, 0.0f);
}

TEST (Compressor, MonoPathLeavesTheLastStereoGainButBothWriteTheGainChange)
{
    vnsp_compressor compressor;
    useProcessorTimes (compressor);
    compressor.setThreshold (-20.0f);
    EXPECT_EQ (compressor.getGain(), 1.0f);
    EXPECT_EQ (compressor.getCurrentGain(), 1.0f);

    float outLeft = 0.0f, outRight = 0.0f;
    compressor.processStereo (0.5f, 0.5f, &outLeft, &outRight);
    const float stereoGain = compressor.getGain();
    const float stereoChange = compressor.getGainChangeDb();
    EXPECT_FLOAT_EQ (stereoGain, std::pow (10.0f, stereoChange * 0.05f));

    // After these samples the envelope is near -79 dB, far below the threshold. The mono path
    // therefore reports a change of 0 dB, while the stored gain still belongs to the earlier
    // stereo call.
    for (int n = 0; n < 20000; ++n)
        compressor.process (0.0f);
    EXPECT_EQ (compressor.getGain(), stereoGain);
    EXPECT_EQ (compressor.getCurrentGain(), stereoGain);
    EXPECT_EQ (compressor.getGainChangeDb(), 0.0f);

    // The next stereo call refreshes the stored gain, and 0 dB of change makes it 1.
    compressor.processStereo (0.0f, 0.0f, &outLeft, &outRight);
    EXPECT_EQ (compressor.getGain(), 1.0f);
}

TEST (Compressor, ExternalDetectorAtZeroOnlyLetsTheEnvelopeDecay)
{
    CompressorProbe keyed, silent;
    for (CompressorProbe* c : { &keyed, &silent })
        useProcessorTimes (*c);
    keyed.setExternalDetectorEnabled (1);
    keyed.setExternalDetectorLevel (0.0f);
    float outLeft = 0.0f, outRight = 0.0f;
    for (int n = 0; n < 2000; ++n)
    {
        keyed.processStereo (1.0f, -1.0f, &outLeft, &outRight);
        silent.processStereo (0.0f, 0.0f, &outLeft, &outRight);
        // Full-scale input must leave no trace while the external detector is on, so the match
        // with the silent compressor is exact. After 2000 samples both are near 0.40.
        ASSERT_EQ (keyed.peak(), silent.peak()) << n;
    }
    EXPECT_LT (keyed.peak(), 0.5f);

    // Switched off again, the input drives the envelope.
    keyed.setExternalDetectorEnabled (0);
    for (int n = 0; n < 2000; ++n)
        keyed.processStereo (1.0f, -1.0f, &outLeft, &outRight);
    // The input of 1 pulls the envelope up to its resting point of about 0.990.
    EXPECT_GT (keyed.peak(), 0.98f);
}

// A setter that skips unchanged values must still take a normal value after NaN, and what it
// derives from that value must hold no NaN. Both hold only if the comparison treats NaN as
// different and the setter recomputes from the new value alone.
TEST (Compressor, SettersAcceptAValueAgainAfterNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Setter = void (vnsp_compressor::*) (float);
    struct Case
    {
        Setter setter;
        float value;
    };
    for (const Case c : { Case { &vnsp_compressor::setRatio, 4.0f }, Case { &vnsp_compressor::setThreshold, -12.0f },
                          Case { &vnsp_compressor::setInputGain, 6.0f }, Case { &vnsp_compressor::setOutputGain, -3.0f },
                          Case { &vnsp_compressor::setAttack, 0.001f }, Case { &vnsp_compressor::setRelease, 0.02f } })
    {
        vnsp_compressor reference, recovered;
        useProcessorTimes (reference);
        // No sample is processed while a setting is NaN, so the envelope never picks it up and
        // both compressors start the loop in the same state.
        useProcessorTimes (recovered);
        (reference.*c.setter) (c.value);
        (recovered.*c.setter) (nan);
        (recovered.*c.setter) (c.value);
        for (int n = 0; n < 300; ++n)
        {
            const float x = 0.7f * std::sin (0.05f * static_cast<float> (n));
            // Equality is exact, so even a rounding difference left over from the NaN step would
            // fail.
            ASSERT_EQ (recovered.process (x), reference.process (x)) << "value " << c.value << ", sample " << n;
        }
    }
}
