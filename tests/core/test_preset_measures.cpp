// The measures the preset report and the factory preset tests rely on, on signals whose answer is known.

#include "tools/preset_analysis/Harmonics.h"
#include "tools/preset_analysis/Loudness.h"
#include "tools/preset_analysis/SilenceTail.h"
#include "tools/preset_analysis/ThirdOctaveFingerprint.h"
#include "tools/preset_analysis/TestMaterial.h"
#include "tools/preset_analysis/Transfer.h"
#include "tools/preset_analysis/TruePeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace preset_analysis;

namespace
{
// Builds sines, noise and mixtures whose level, spectrum or decay follows from arithmetic, runs
// the preset_analysis measures on them and compares the readings with the figures worked out by
// hand. The helpers here make the tones, fade their ends and read the plain sample peak. Tests
// with several cases walk a local table and trace the case, so a failure names its row. The tests
// share nothing but the sample rate and the helpers, so they can run in any order; those built on
// noise use 48 kHz instead.
constexpr double rate = 44100.0;

// The phase is in radians, and each sample is computed from its index, so no rounding error builds
// up over long signals. The length is cut down to whole samples: 3.5 s gives 154350.
std::vector<float> sineWave (double frequency, double amplitude, double seconds, double phase = 0.0)
{
    std::vector<float> out ((size_t) (seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) (amplitude * std::sin (2.0 * M_PI * frequency * (double) i / rate + phase));
    return out;
}

// Raised-cosine fades over the first and last 10 ms, so that the ends add no overshoot of their own.
std::vector<float> faded (std::vector<float> signal)
{
    // 10 ms are 441 samples. The signal must be at least that long, since both ends are indexed
    // without a check.
    const auto length = (size_t) (0.01 * rate);
    for (size_t i = 0; i < length; ++i)
    {
        // The gain is 0 at the outermost sample and comes close to 1 at the 441st; the same value
        // serves both ends, so the fades mirror each other.
        const auto gain = (float) (0.5 - 0.5 * std::cos (M_PI * (double) i / (double) length));
        signal[i] *= gain;
        signal[signal.size() - 1 - i] *= gain;
    }
    return signal;
}

// Largest absolute sample, 0 for an empty signal. It sees only the samples themselves, not what
// the waveform does between them.
double peakOf (const std::vector<float>& signal)
{
    double peak = 0.0;
    for (const auto x : signal)
        peak = std::max (peak, (double) std::abs (x));
    return peak;
}
} // namespace

TEST (PresetMeasures, LoudnessOfSinesFollowsTheKWeighting)
{
    struct Case
    {
        double frequency, amplitudeDbfs, expectedLufs, tolerance;
    };

    // A 997 Hz sine at -20 dBFS reads -23 LUFS; the shelf lifts 10 kHz by about 3.4 dB and the
    // high-pass cuts 20 Hz by about 14 dB.
    const Case cases[] {
        { 997.0, -20.0, -23.0, 0.05 },
        { 997.0, -6.0, -9.0, 0.05 },
        { 10000.0, -20.0, -19.6, 0.3 },
        { 20.0, -20.0, -37.0, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        const auto signal = sineWave (c.frequency, std::pow (10.0, c.amplitudeDbfs / 20.0), 2.0);
        // The span starts at sample 22050, so the onset of the tone is left out and the last 1.5 s
        // are measured.
        EXPECT_NEAR (ungatedLoudness (signal, (size_t) rate / 2, signal.size(), rate), c.expectedLufs, c.tolerance);
    }
}

TEST (PresetMeasures, LoudnessCountsOnlyTheSpanAsked)
{
    auto signal = sineWave (997.0, 0.1, 2.0);
    const auto loud = ungatedLoudness (signal, 0, signal.size(), rate);
    signal.resize (signal.size() * 2, 0.0f);
    // The zeros now follow the span, so they must not change its reading.
    EXPECT_NEAR (ungatedLoudness (signal, 0, signal.size() / 2, rate), loud, 0.01);
    // Twice the length with the same energy halves the mean square: 10 log10 (1/2) = -3.01 dB. No
    // gate may drop the silent half here.
    EXPECT_NEAR (ungatedLoudness (signal, 0, signal.size(), rate), loud - 3.01, 0.02);
}

TEST (PresetMeasures, GatedLoudnessLeavesOutPausesAndQuietPassages)
{
    struct Case
    {
        const char* name;
        double secondPartDbfs; // after 3 s of a 997 Hz sine at -20 dBFS, 3 s of the same sine at this level
        double expectedLufs;
    };

    // The loud part alone reads -23 LUFS. Left out with what follows it, it leaves three blocks that
    // straddle its end with 3/4, 2/4 and 1/4 of a loud block: 28.5 of 30 give -23.22. A part above
    // the relative gate (-33 LUFS) counts with its energy: (1 + 10^-0.6) / 2 gives -25.04.
    const Case cases[] {
        { "loud only", -20.0, -23.0 },
        { "then digital silence", -400.0, -23.22 },
        { "then below the relative gate", -45.0, -23.22 },
        { "then above the relative gate", -26.0, -25.04 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto signal = sineWave (997.0, 0.1, 3.0);
        const auto second = sineWave (997.0, std::pow (10.0, c.secondPartDbfs / 20.0), 3.0);
        // 997 Hz makes 2991 whole cycles in 3 s, so the second part, which starts at phase 0,
        // joins without a phase jump.
        signal.insert (signal.end(), second.begin(), second.end());
        // Blocks of 0.4 s starting every 0.1 s fit 27 times into the loud 3 s. The three
        // straddling blocks add 3/4 + 2/4 + 1/4 = 1.5, hence 28.5 of 30, or -0.22 dB.
        EXPECT_NEAR (gatedLoudness (signal, 0, signal.size(), rate), c.expectedLufs, 0.02);
    }

    // An amplitude of 1.0e-4 is -80 dBFS and reads about -83 LUFS, below the absolute gate at -70.
    // With no block left, the result must be exactly the silence value.
    const auto belowAbsoluteGate = sineWave (997.0, 1.0e-4, 2.0);
    EXPECT_EQ (gatedLoudness (belowAbsoluteGate, 0, belowAbsoluteGate.size(), rate), silenceLufs);
}

TEST (PresetMeasures, OneSecondWindowsShowAMutedSecond)
{
    auto signal = sineWave (997.0, 0.1, 3.5);
    // Mutes samples 44100 to 88199, exactly the second window.
    std::fill (signal.begin() + (long) rate, signal.begin() + 2 * (long) rate, 0.0f);
    const auto windows = rmsWindowsDbfs (signal, 0, signal.size(), rate);
    // The last half second fills no window and is dropped. The assertion also guards the indexing
    // below.
    ASSERT_EQ (windows.size(), 3u);
    // The RMS of a sine lies 3.01 dB under its peak of -20 dBFS.
    EXPECT_NEAR (windows[0], -23.01, 0.05);
    EXPECT_LT (windows[1], -200.0);
    EXPECT_NEAR (windows[2], -23.01, 0.05);
}

TEST (PresetMeasures, TransferShowsGainsAndNotchesButNoNotchInASlope)
{
    // At 48 kHz the comb's delay of 24 samples is exactly 0.5 ms, half a period of 1 kHz.
    constexpr double noiseRate = 48000.0;
    const auto input = whiteNoise (4.0, noiseRate, -30.0, 7);
    // Calls `sample` once per index in rising order. The low-pass depends on that, as its state
    // carries over from one call to the next.
    const auto filtered = [&] (const std::function<float (size_t)>& sample)
    {
        std::vector<float> output (input.size());
        for (size_t i = 0; i < output.size(); ++i)
            output[i] = sample (i);
        return bandTransferDb (input, output, 0, output.size(), noiseRate);
    };

    const auto identity = filtered ([&] (size_t i) { return input[i]; });
    const auto halved = filtered ([&] (size_t i) { return 0.5f * input[i]; });
    // The signal and its copy 24 samples later cancel at 1 kHz, 3 kHz, ...
    const auto comb = filtered ([&] (size_t i) { return 0.5f * (input[i] + (i >= 24 ? input[i - 24] : 0.0f)); });
    // Captured by reference, so it lasts across the calls. A step of 0.05 puts the corner near 390
    // Hz, which leaves 5 kHz about 22 dB down.
    float state = 0.0f;
    const auto lowPassed = filtered ([&] (size_t i) { return state += 0.05f * (input[i] - state); });

    for (const auto band : identity)
        EXPECT_NEAR (band, 0.0, 1.0e-9);
    EXPECT_NEAR (meanTransferBetween (halved, identity, 100.0, 10000.0), -6.02, 0.01);
    // An even loss of 6 dB in all bands is a gain, not a notch, so the depth must stay 0.
    EXPECT_NEAR (deepestNotch (halved, identity).depthDb, 0.0, 1.0e-9);

    const auto notch = deepestNotch (comb, identity);
    EXPECT_GT (notch.depthDb, 20.0);
    // Within a twelfth of an octave, about 944 to 1059 Hz.
    EXPECT_NEAR (std::log2 (notch.frequencyHz / 1000.0), 0.0, 1.0 / 12.0);
    EXPECT_LT (deepestNotch (lowPassed, identity).depthDb, 1.0);
    EXPECT_LT (meanTransferBetween (lowPassed, identity, 5000.0, 20000.0), -20.0);
}

TEST (PresetMeasures, BandShareAndNoiseLevel)
{
    constexpr double noiseRate = 48000.0;
    auto signal = std::vector<float> ((size_t) noiseRate * 2);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = (float) (std::sin (2.0 * M_PI * 55.0 * (double) i / noiseRate)
                             + 0.1 * std::sin (2.0 * M_PI * 27.5 * (double) i / noiseRate));
    // Only the 27.5 Hz part lies in the band. Its share is taken of the whole energy: 0.01 / 1.01
    // gives -20.04 dB, where a ratio to the 55 Hz part alone would give -20.
    EXPECT_NEAR (bandShareDb (signal, 0, signal.size(), 19.4, 38.9, noiseRate), -20.04, 0.1);

    const auto noise = whiteNoise (2.0, noiseRate, -90.0, 90);
    double sum = 0.0;
    for (const auto x : noise)
        sum += (double) x * x;
    // The level asked for is the RMS level, not the peak.
    EXPECT_NEAR (10.0 * std::log10 (sum / (double) noise.size()), -90.0, 0.05);
    // Equal arguments must give the same samples, bit for bit.
    EXPECT_EQ (noise, whiteNoise (2.0, noiseRate, -90.0, 90));
}

TEST (PresetMeasures, TruePeakFindsPeaksBetweenSamples)
{
    struct Case
    {
        double frequency, phase, expectedPeak, tolerance;
    };

    // At a quarter of the rate with a 45 degree phase every sample sits at 0.707 of the peak.
    const Case cases[] {
        { rate / 4, M_PI / 4, 0.5, 0.01 },
        { 1000.0, 0.0, 0.5, 0.002 },
        { 15000.0, 0.3, 0.5, 0.01 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        const auto signal = faded (sineWave (c.frequency, 0.5, 0.1, c.phase));
        EXPECT_NEAR (truePeak (signal), c.expectedPeak, c.tolerance);
        // The samples are points of the waveform, so the true peak may not read below them.
        EXPECT_LE (peakOf (signal), truePeak (signal));
    }

    // Shows that the first case really hides its peak: the samples reach only 0.5 x 0.707 = 0.354.
    EXPECT_LT (peakOf (sineWave (rate / 4, 0.5, 0.1, M_PI / 4)), 0.36);
}

TEST (PresetMeasures, ClampHitsCountSamplesAtFullScale)
{
    const std::vector<float> signal { 0.5f, 1.0f, -1.0f, 0.9985f, 0.9995f, -0.2f, -0.9999f };
    // Counts 1.0, -1.0, 0.9995 and -0.9999, whatever their sign; 0.9985 falls just short.
    EXPECT_EQ (clampHits (signal), 4u);
}

TEST (PresetMeasures, HarmonicsOfKnownMixtures)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, double>> harmonics; // number, amplitude
        // THD is the root of the summed squares over the fundamental: sqrt (0.05² + 0.025²) / 0.5
        // = 11.18 %. The even to odd ratio leaves the fundamental out: 0.05 / 0.025 is 6.02 dB.
        // The eleventh harmonic counts in neither.
        double fundamental, thdPercent, evenOverOddDb;
    };

    const Case cases[] {
        { "pure", { { 1, 0.25 } }, 100.0, 0.0, 0.0 },
        { "10 % third", { { 1, 0.25 }, { 3, 0.025 } }, 100.0, 10.0, -250.0 },
        { "second and third", { { 1, 0.5 }, { 2, 0.05 }, { 3, 0.025 } }, 1000.0, 11.18, 6.02 },
        { "above the tenth only", { { 1, 0.5 }, { 11, 0.1 } }, 1000.0, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 22050 samples, the same length as each 0.5 s partial added below, and a whole number of
        // cycles for both fundamentals.
        std::vector<float> signal ((size_t) rate / 2, 0.0f);
        for (const auto& [number, amplitude] : c.harmonics)
        {
            const auto partial = sineWave (c.fundamental * number, amplitude, 0.5, 0.1 * number);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] += partial[i];
        }

        const auto content = analyseHarmonics (signal, 0, 22050, c.fundamental, rate);
        EXPECT_NEAR (content.thdPercent, c.thdPercent, 0.01);
        // An expected value below -200 stands for no even harmonics, where only rounding residue
        // is left to read. With a THD of 0 there is nothing to compare, so the ratio goes
        // unchecked.
        if (c.evenOverOddDb < -200.0)
        {
            EXPECT_LT (content.evenOverOddDb, -100.0);
        }
        else if (c.thdPercent > 0.0)
        {
            EXPECT_NEAR (content.evenOverOddDb, c.evenOverOddDb, 0.05);
        }
    }
}

TEST (PresetMeasures, SilenceTailReadsDcResidueAndRingOut)
{
    struct Case
    {
        const char* name;
        double dc, decayPerSecondDb, startDbfs;
        double expectedDcDbfs, expectedRingOut;
    };

    // A tone decaying by 20 dB per second from -20 dBFS (RMS -23 dBFS) stays above -60 dBFS for 1.85 s.
    const Case cases[] {
        { "digital silence", 0.0, 0.0, -300.0, -240.0, 0.0 },
        { "offset only", -0.006, 0.0, -300.0, -44.4, 0.0 },
        { "decaying tone", 0.0, 20.0, -20.0, -240.0, 1.85 },
        { "decaying tone on an offset", 0.001, 20.0, -20.0, -60.0, 1.85 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const size_t silenceBegin = (size_t) rate;
        // The first second stays at 0.5, so anything read from before `silenceBegin` would spoil
        // the results.
        std::vector<float> signal (silenceBegin + 4 * (size_t) rate, 0.5f);

        for (size_t i = silenceBegin; i < signal.size(); ++i)
        {
            const double t = (double) (i - silenceBegin) / rate;
            // A start level below -200 means no tone at all. Otherwise the peak falls in a
            // straight line in dB: after 1.85 s it is at -57 dBFS, an RMS of -60.
            const double amplitude = c.startDbfs < -200.0 ? 0.0 : std::pow (10.0, (c.startDbfs - c.decayPerSecondDb * t) / 20.0);
            signal[i] = (float) (c.dc + amplitude * std::sin (2.0 * M_PI * 440.0 * t));
        }

        const auto tail = analyseSilenceTail (signal, silenceBegin, rate);
        if (c.expectedDcDbfs < -200.0)
        {
            EXPECT_LT (tail.dcDbfs, -120.0);
        }
        else
        {
            EXPECT_NEAR (tail.dcDbfs, c.expectedDcDbfs, 0.1);
        }
        // The last case has its offset right at the -60 dBFS threshold, so it reads 1.85 s only if
        // the offset is kept out of the ring-out.
        EXPECT_NEAR (tail.ringOutSeconds, c.expectedRingOut, 0.02);
    }
}

TEST (PresetMeasures, FingerprintIgnoresLevelAndSeesSpectralShape)
{
    const auto drums = generateMaterial (Material::drumLoop, 1.0, rate);
    auto quieter = drums;
    for (auto& x : quieter)
        x *= 0.1f;

    // Every other sample inverted: the spectrum mirrored about a quarter of the rate.
    auto mirrored = drums;
    // Flipping every second sign moves a component at f to 22050 - f, so 1 kHz lands at 21050 Hz
    // while the level stays the same.
    for (size_t i = 1; i < mirrored.size(); i += 2)
        mirrored[i] = -mirrored[i];

    Fingerprint original, scaled, different;
    // Levels are appended to what the fingerprint holds, so each signal gets an empty one of its
    // own.
    appendBandLevels (original, drums, 0, drums.size(), rate);
    appendBandLevels (scaled, quieter, 0, quieter.size(), rate);
    appendBandLevels (different, mirrored, 0, mirrored.size(), rate);

    EXPECT_LT (fingerprintDistance (original, scaled), 0.01);
    EXPECT_GT (fingerprintDistance (original, different), 10.0);
    EXPECT_DOUBLE_EQ (fingerprintDistance (original, different), fingerprintDistance (different, original));
}

TEST (PresetMeasures, MaterialsAreRepeatableAndPeakWhereStated)
{
    const Material materials[] { Material::drumLoop, Material::bassLine, Material::pluckedLine, Material::vowels,
                                 Material::mix, Material::sine100Hz, Material::sine1kHz };

    for (const auto material : materials)
    {
        SCOPED_TRACE (materialName (material));
        const auto signal = generateMaterial (material, 1.0, rate);
        ASSERT_EQ (signal.size(), (size_t) rate);
        // A second call must give the same samples, so nothing may carry over from the first.
        EXPECT_EQ (signal, generateMaterial (material, 1.0, rate));
        const double expectedPeak = isSine (material) ? sineLevelDbfs : materialPeakDbfs;
        EXPECT_NEAR (toDbfs (peakOf (signal)), expectedPeak, 0.01);
        EXPECT_GT (ungatedLoudness (signal, 0, signal.size(), rate), -30.0) << "not mostly silence";
    }
}
