/*
 * Ties each engine type to its display name, knob captions and build function in one compile-time
 * table. The row index is the engine type, so row order matters, and a static_assert enforces it.
 * arcBuildEngine gives every engine class a builder of the same signature, which lets a row hold
 * it as a plain function pointer whether or not that engine takes the context.
 */
#pragma once

#include "dsp/base/vnsp_context.h"
#include "dsp/engines/arc_am.h"
#include "dsp/engines/arc_degrade.h"
#include "dsp/engines/arc_distort_engine.h"
#include "dsp/engines/arc_engines_memoryless.h"
#include "dsp/engines/arc_mirror.h"
#include "dsp/engines/arc_noise_multiply.h"
#include "dsp/engines/arc_octaver.h"

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

// Builds one engine; the engines that read the instance's shared values get its context.
template <class Engine>
std::unique_ptr<arcDistortEngine> arcBuildEngine (vnsp_context& context)
{
    // The choice is made at compile time and the other branch is not instantiated, so an engine
    // without a context constructor still compiles. arcAM is built with the context, arcDegrade
    // without it.
    if constexpr (std::is_constructible_v<Engine, vnsp_context&>)
        return std::make_unique<Engine> (context);
    else
        return std::make_unique<Engine>();
}

// Everything the plug-in needs to know of one engine: its display name, the captions of its three
// knobs ("-" for a knob it ignores) and how one is built.
struct arcEngineFacts
{
    // Repeats the row's index so that the order can be checked.
    EngineType type;
    const char* name;
    std::array<const char*, 3> knobCaptions;
    // The caller owns the engine this returns.
    std::unique_ptr<arcDistortEngine> (*build) (vnsp_context& context);
};

// Indexed by EngineType.
constexpr std::array<arcEngineFacts, numEngineTypes> arcEngineTable { {
    { engineThru, "THRU", { "-", "-", "-" }, arcBuildEngine<arcBypass> },
    { engineFuzz, "FUZZ", { "AMOUNT", "-", "-" }, arcBuildEngine<arcFuzz> },
    { engineSaturate, "SATURATE", { "AMOUNT", "-", "-" }, arcBuildEngine<arcSaturate> },
    { engineDistort, "DISTORT", { "AMOUNT", "GAIN", "-" }, arcBuildEngine<arcDistort> },
    { engineClip, "CLIP", { "GAIN", "LOW", "HIGH" }, arcBuildEngine<arcClip> },
    { engineWarp, "WARP", { "FREQ", "-", "-" }, arcBuildEngine<arcSineWarp> },
    { engineDegrade, "DEGRADE", { "RATE", "BITS", "ERROR" }, arcBuildEngine<arcDegrade> },
    { engineRingmod, "RINGMOD", { "AMOUNT", "FREQ", "SHAPE" }, arcBuildEngine<arcAM> },
    { engineXNoise, "X NOISE", { "AMOUNT", "FREQ", "Q" }, arcBuildEngine<arcNoiseMultiply> },
    { engineOctaver, "OCTAVER", { "DRY", "1/2", "2/1" }, arcBuildEngine<arcOctaver> },
    { engineWavy, "WAVY", { "AMOUNT", "FREQ", "-" }, arcBuildEngine<arcWavy> },
    { engineRectify, "RECTIFY", { "SLOPE", "ROUND", "-" }, arcBuildEngine<arcRectify> },
    { engineTubeClip, "TUBE CLIP", { "DRIVE", "BITE", "MIX" }, arcBuildEngine<arcTubeclip> },
    { engineNerdRage, "NERD RAGE", { "THRESH", "DECAY", "GAIN" }, arcBuildEngine<arcMirror> },
} };

constexpr bool arcEngineTableFollowsEngineType()
{
    for (std::size_t i = 0; i < arcEngineTable.size(); ++i)
        if (arcEngineTable[i].type != (int) i)
            return false;
    return true;
}
// Swapping two rows stops the build here. So does leaving one out: the last row is then
// zero-initialised, and its type 0 does not match index 13.
static_assert (arcEngineTableFollowsEngineType(), "row i of arcEngineTable must describe engine type i");

constexpr std::array<const char*, numEngineTypes> arcEngineNames()
{
    // The braces are needed because a constexpr function may not leave a local uninitialised
    // before C++20.
    std::array<const char*, numEngineTypes> names {};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = arcEngineTable[i].name;
    return names;
}
