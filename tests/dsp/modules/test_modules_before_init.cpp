// Every stand-alone module can be set and run before its Init: its setters then work as they do
// after an Init with a context at the default rate.

#include "dsp/base/vnsp_context.h"
#include "dsp/engines/wavetable_oscillator.h"
#include "dsp/modules/biquad_module.h"
#include "dsp/modules/creakbox_module.h"
#include "dsp/modules/degrade_modules.h"
#include "dsp/modules/env_follow_module.h"
#include "dsp/modules/ladder_module.h"
#include "dsp/modules/shaper_modules.h"
#include "signal_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// At 44100 Hz, 600 samples last about 13.6 ms: close to three cycles of the 220 Hz input tone and
// exactly six of the 441 Hz oscillator, enough for the output to swing in both runs.
constexpr int samplesPerRun = 600;

// The sample depends on n alone, so two runs get identical input, which their exact comparison
// needs. The amplitudes add up to at most 0.9, so the input stays within -1 to 1.
float testInput (int n)
{
    return static_cast<float> (0.6 * std::sin (probe::twoPi * 220.0 * n / 44100.0)
                               + 0.3 * std::sin (probe::twoPi * 3100.0 * n / 44100.0));
}

// Sets every control of a module on a fresh state, Init first or not, and runs it.
using ModuleRun = std::function<std::vector<float> (bool initFirst)>;

// Feeds one input sample per call and collects what comes back. The state is taken by reference
// and not cleared here, so the run starts from whatever the caller's Init, reset and setters left
// in it.
template <typename State, typename Process>
std::vector<float> runModule (State& state, Process process)
{
    std::vector<float> output;
    for (int n = 0; n < samplesPerRun; ++n)
        output.push_back (process (state, testInput (n)));
    return output;
}

std::vector<float> runOscillator (bool initFirst)
{
    // Declared before the state, so it is destroyed after it and outlives a state that Init has
    // linked to it. The other runners that need a context keep the same order.
    vnsp_context context;
    OscillatorState state;
    if (initFirst)
        oscInit (state, context);
    oscSetParameter (state, oscFrequencyControl, 441.0f);
    oscSetParameter (state, oscPhaseControl, 90.0f);
    oscSetParameter (state, oscPolarityControl, 1.0f);
    oscSetParameter (state, oscWaveformControl, 2.0f);
    // The oscillator takes no input, so the lambda drops the sample to fit the two-argument call
    // in runModule.
    return runModule (state, [] (OscillatorState& s, float) { return oscProcess (s); });
}

std::vector<float> runLadder (bool initFirst)
{
    vnsp_context context;
    LadderState state;
    if (initFirst)
        ladderInit (state, context);
    // Runs in both cases, so the reset too is exercised on a state that never had an Init.
    ladderReset (state);
    ladderSetParameter (state, ladderResonanceControl, 0.6f);
    ladderSetParameter (state, ladderCutoffControl, 1800.0f);
    return runModule (state, ladderProcess);
}

std::vector<float> runBiquad (bool initFirst)
{
    vnsp_context context;
    BiquadState state;
    if (initFirst)
        biquadInit (state, context);
    biquadSetParameter (state, biquadFrequencyControl, 2500.0f);
    biquadSetParameter (state, biquadQControl, 2.0f);
    biquadSetParameter (state, biquadGainControl, -6.0f);
    biquadSetParameter (state, biquadTypeControl, 4.0f);
    biquadSetParameter (state, biquadBandwidthControl, 1.5f);
    biquadSetParameter (state, biquadSlopeControl, 0.8f);
    // The raw number 999 is sent in both runs, so whatever the setter does with it has to come out
    // the same with and without Init.
    biquadSetParameter (state, 999, 0.0f);
    // Here the reset follows the setters, unlike in the ladder run, so it meets a state whose
    // controls have already been set.
    biquadReset (state);
    return runModule (state, biquadProcess);
}

std::vector<float> runEnvFollow (bool initFirst)
{
    vnsp_context context;
    EnvFollowState state;
    if (initFirst)
        envFollowInit (state, context);
    envFollowSetParameter (state, envFollowAttackControl, 0.002f);
    envFollowSetParameter (state, envFollowReleaseControl, 0.03f);
    envFollowSetParameter (state, envFollowInputControl, 0.25f);
    // Called after the three setters, so that it works on the values they have just stored.
    envFollowUpdateCoefficients (state);
    return runModule (state, envFollowProcess);
}

std::vector<float> runBitReduce (bool initFirst)
{
    // This Init takes no context, so the comparison concerns only the state's own starting values,
    // not a sample rate.
    BitReduceState state;
    if (initFirst)
        bitReduceInit (state);
    bitReduceSetParameter (state, bitReduceBitsControl, 6.0f);
    bitReduceSetParameter (state, bitReduceReloadControl, 3.0f);
    return runModule (state, bitReduceProcess);
}

std::vector<float> runSampleHold (bool initFirst)
{
    SampleHoldState state;
    if (initFirst)
        sampleHoldInit (state);
    sampleHoldSetParameter (state, 0, 0.3f);
    return runModule (state, sampleHoldProcess);
}

std::vector<float> runFuzz (bool initFirst)
{
    FuzzState state;
    if (initFirst)
        fuzzInit (state);
    fuzzSetParameter (state, fuzzAmountControl, 0.4f);
    fuzzSetParameter (state, fuzzGainControl, 0.8f);
    return runModule (state, fuzzProcess);
}

std::vector<float> runClip (bool initFirst)
{
    ClipState state;
    if (initFirst)
        clipInit (state);
    clipSetParameter (state, clipLowControl, -0.2f);
    clipSetParameter (state, clipHighControl, 0.5f);
    clipSetParameter (state, clipGainControl, 2.0f);
    return runModule (state, clipProcess);
}

std::vector<float> runSineWarp (bool initFirst)
{
    SineWarpState state;
    if (initFirst)
        sineWarpInit (state);
    sineWarpSetParameter (state, 0, 1.7f);
    return runModule (state, sineWarpProcess);
}

std::vector<float> runCreakbox (bool initFirst)
{
    CreakboxState state;
    if (initFirst)
        creakboxInit (state);
    creakboxSetParameter (state, 0, 1.0f);
    // 1200.0 / 44100.0 is about 0.0272, one cycle in 36.75 samples. The extra arguments are the
    // same on each call, and the result is narrowed to float to match the other modules.
    return runModule (state, [] (CreakboxState& s, float x)
                      { return static_cast<float> (creakboxProcess (s, 1200.0 / 44100.0, 0.5, x, 1200.0)); });
}

// One row of the parameterised test. Its runner must build a new state on each call, because the
// test calls it twice and compares the results.
struct ModuleCase
{
    const char* name;
    ModuleRun run;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModuleCase. Without it a failure would print the raw bytes of the struct instead of the name.
void PrintTo (const ModuleCase& module, std::ostream* stream)
{
    *stream << module.name;
}

// A new module needs its own runner and a row here; the instantiation below picks up the whole
// array.
const ModuleCase modules[] = {
    { "oscillator", runOscillator }, { "ladder", runLadder },         { "biquad", runBiquad },
    { "envFollow", runEnvFollow },   { "bitReduce", runBitReduce },   { "sampleHold", runSampleHold },
    { "fuzz", runFuzz },             { "clip", runClip },             { "sineWarp", runSineWarp },
    { "creakbox", runCreakbox },
};
} // namespace

class ModuleBeforeInitTest : public ::testing::TestWithParam<ModuleCase>
{
};

// Runs once for each row of modules. The two runs share no state object, so a difference can only
// come from what Init sets beyond the defaults of a fresh state.
TEST_P (ModuleBeforeInitTest, SettersAndProcessWorkAsAfterInitAtTheDefaultRate)
{
    const auto beforeInit = GetParam().run (false);
    const auto afterInit = GetParam().run (true);
    // An assertion rather than an expectation, because the loop indexes both vectors up to the
    // size of one.
    ASSERT_EQ (beforeInit.size(), afterInit.size());
    // The comparison is exact, and a NaN fails it even if both runs give one. It stops at the
    // first differing sample, since with feedback in a module the later ones would mostly differ
    // too.
    for (size_t n = 0; n < afterInit.size(); ++n)
        ASSERT_EQ (beforeInit[n], afterInit[n]) << "sample " << n;

    // The settings shape the output: a silent or constant run would match whatever the setters did.
    float lowest = afterInit.front(), highest = afterInit.front();
    // Scanning one run is enough, as the loop above has just shown the other to be equal.
    for (const float y : afterInit)
    {
        lowest = std::min (lowest, y);
        highest = std::max (highest, y);
    }
    EXPECT_GT (highest - lowest, 0.01f);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Modules, ModuleBeforeInitTest, ::testing::ValuesIn (modules),
                          [] (const ::testing::TestParamInfo<ModuleCase>& info) { return std::string (info.param.name); });

TEST (ModuleBeforeInit, InitLinksTheInstanceContextAfterwards)
{
    // Set before Init at the default rate, then linked to an instance at 96000 Hz.
    vnsp_context instance;
    instance.setGlobalSampleRate (96000.0f);
    OscillatorState state;
    oscSetParameter (state, oscFrequencyControl, 441.0f);
    // The increment counts table steps per sample, with 512 steps to a cycle: 441 * 512 / 44100 is
    // about 5.12. The expected value multiplies by the float reciprocal instead of dividing,
    // because the comparison is exact and another rounding could break it.
    EXPECT_EQ (state.increment, 441.0f * 512.0f * (1.0f / 44100.0f));
    oscInit (state, instance);
    // The frequency is set again so that the increment checked next comes from the setter reading
    // the linked rate: 441 * 512 / 96000 is about 2.352.
    oscSetParameter (state, oscFrequencyControl, 441.0f);
    EXPECT_EQ (state.increment, 441.0f * 512.0f * instance.globalSampleRateInverse);

    // A copy of a record that never had an Init keeps a context of its own: on silence the ladder
    // puts out what its anti-denormal offset leaves, and that offset is flipped by every call.
    LadderState original;
    ladderSetParameter (original, ladderCutoffControl, 900.0f);
    LadderState copy = original;
    for (int n = 0; n < 4; ++n)
    {
        // The calls alternate on purpose. With one shared context the copy's call would flip the
        // offset before the original's, and the two would see opposite signs on the same sample.
        ladderProcess (copy, 0.0f);
        ladderProcess (original, 0.0f);
        EXPECT_EQ (copy.output, original.output) << "sample " << n;
        EXPECT_NE (original.output, 0.0f) << "sample " << n;
    }
}
