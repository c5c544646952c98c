#pragma once

#include "dsp/base/vnsp_block.h"

#include <array>

// The engine ids: the value of a band's ENGINE parameter, the index of its display name and what
// getEngineType returns.
enum EngineType : int
{
    engineThru = 0,
    engineFuzz = 1,
    engineSaturate = 2,
    engineDistort = 3,
    engineClip = 4,
    engineWarp = 5,
    engineDegrade = 6,
    engineRingmod = 7,
    engineXNoise = 8,
    engineOctaver = 9,
    engineWavy = 10,
    engineRectify = 11,
    engineTubeClip = 12,
    engineNerdRage = 13,
};

constexpr int numEngineTypes = 14;

constexpr std::array<const char*, numEngineTypes> engineTypeNames {
    "THRU", "FUZZ", "SATURATE", "DISTORT", "CLIP", "WARP", "DEGRADE",
    "RINGMOD", "X NOISE", "OCTAVER", "WAVY", "RECTIFY", "TUBE CLIP", "NERD RAGE",
};

// One band's distortion: a block that takes one sample per call and three knob values.
// setSampleRate only stores the rate in the engine's own fields; reset clears nothing.
class arcDistortEngine : public vnsp_block
{
public:
    // knob 0, 1 or 2 with its normalised value; other knob numbers are ignored.
    virtual void setParameter (int knob, float value) = 0;
    virtual int getEngineType() = 0;
};
