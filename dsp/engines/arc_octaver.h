#pragma once

#include "dsp/engines/arc_distort_engine.h"
#include "dsp/filters/vnsp_filter_dc_blocker.h"

// OCTAVER: mixes the dry signal, a sub-octave (every other positive half-wave) and the
// full-wave rectified octave-up, then removes the DC that the rectification adds.
class arcOctaver : public arcDistortEngine
{
public:
    // 0 DRY, 1 "1/2" sub-octave level, 2 "2/1" octave-up level.
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineOctaver; }
    float process (float x) override;

private:
    float subOctave (float x);

    vnsp_filter_dc_blocker dcBlocker;
    float dry = 0.0f;
    float half = 0.0f;
    float up = 0.0f;
    bool flipFlop = true;
    float previousInput = 0.0f;
};
