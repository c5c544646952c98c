/*
 * Checks that engines with internal memory keep it through reset() and a sample rate change. Two
 * identically built engines run in step, one is then reset and moved to 96 kHz, and their outputs
 * must stay equal. A third engine, started only after the warm-up, must differ somewhere, which
 * proves that there was memory to lose.
 */
#include "dsp/engines/arc_am.h"
#include "dsp/engines/arc_degrade.h"
#include "dsp/engines/arc_mirror.h"
#include "dsp/engines/arc_noise_multiply.h"
#include "dsp/engines/arc_octaver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
using EngineFactory = std::function<std::unique_ptr<arcDistortEngine> (vnsp_context&)>;

struct EngineCase
{
    const char* name;
    EngineFactory make;
    std::array<float, 3> knobs;
};

// The lambdas return pointers to the concrete class; std::function converts them to the base
// pointer.
const EngineCase engineCases[] = {
    { "DEGRADE", [] (vnsp_context&) { return std::make_unique<arcDegrade>(); }, { 0.5f, 0.3f, 0.2f } },
    { "RINGMOD", [] (vnsp_context& c) { return std::make_unique<arcAM> (c); }, { 0.7f, 0.3f, 0.4f } },
    { "X NOISE", [] (vnsp_context& c) { return std::make_unique<arcNoiseMultiply> (c); }, { 0.8f, 0.4f, 0.6f } },
    { "OCTAVER", [] (vnsp_context&) { return std::make_unique<arcOctaver>(); }, { 0.5f, 0.8f, 0.3f } },
    { "NERD RAGE", [] (vnsp_context&) { return std::make_unique<arcMirror>(); }, { 0.6f, 0.7f, 0.9f } },
};

std::unique_ptr<arcDistortEngine> build (const EngineCase& c, vnsp_context& context)
{
    auto engine = c.make (context);
    for (int knob = 0; knob < 3; ++knob)
        engine->setParameter (knob, c.knobs[static_cast<size_t> (knob)]);
    return engine;
}

// A sine whose level swells and fades, so NERD RAGE records and plays back.
float signal (int n)
{
    // One swell lasts about 3142 samples, so the 4000 warm-up samples cover a whole one, both loud
    // and silent.
    const float swell = 0.5f + 0.5f * std::sin (0.002f * static_cast<float> (n));
    return swell * std::sin (0.07f * static_cast<float> (n));
}
} // namespace

TEST (MemoryEngines, StateSurvivesResetAndRateChanges)
{
    for (const EngineCase& c : engineCases)
    {
        // One context apiece, so the rate change below reaches only one engine.
        vnsp_context changedContext, steadyContext, freshContext;
        auto changed = build (c, changedContext);
        auto steady = build (c, steadyContext);
        for (int n = 0; n < 4000; ++n)
            ASSERT_EQ (changed->process (signal (n)), steady->process (signal (n))) << c.name;

        // What a switch-out and a host rate change do to an engine.
        changed->reset();
        changedContext.setGlobalSampleRate (96000.0f);
        changed->setSampleRate (96000.0f);
        EXPECT_EQ (changed->getSampleRate(), 96000.0f) << c.name;

        auto fresh = build (c, freshContext);
        bool freshDiffers = false;
        // The input carries on at sample 4000 without a break, so a difference can only come from
        // the reset or the rate change.
        for (int n = 4000; n < 8000; ++n)
        {
            const float out = changed->process (signal (n));
            ASSERT_EQ (out, steady->process (signal (n))) << c.name << " " << n;
            freshDiffers |= (out != fresh->process (signal (n)));
        }
        EXPECT_TRUE (freshDiffers) << c.name << ": the warm-up left no state to keep";
    }
}
