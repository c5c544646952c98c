#pragma once

#include "dsp/base/vnsp_block.h"

// The engine ids: the value of a band's ENGINE parameter, the row of arcEngineTable
// (arc_engine_table.h) and what getEngineType returns.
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

// One band's distortion: a block that takes one sample per call and three knob values.
// setSampleRate only stores the rate in the engine's own fields; reset clears nothing.
class arcDistortEngine : public vnsp_block
{
public:
    // knob 0, 1 or 2 with its normalised value; other knob numbers are ignored.
    virtual void setParameter (int knob, float value) = 0;
    virtual int getEngineType() = 0;
};
