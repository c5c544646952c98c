#pragma once

#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/base/vnsp_lanes.h"

// Two vnsp_ladder in double lanes, lane 0 and lane 1: each lane does what vnsp_ladder's step does,
// operation for operation. Loaded from two ladders and stored back into them, so that the ladders
// stay the owners of the state.
struct vnsp_ladder_lanes2
{
    vnsp_double2 stageInput[4];
    vnsp_double2 stageOutput[4];
    vnsp_double2 feedback, oneMinusG, g4;

    vnsp_ladder_lanes2 (const vnsp_ladder& lane0, const vnsp_ladder& lane1);
    // Writes the histories back; the tuning is the ladders' own.
    void storeInto (vnsp_ladder& lane0, vnsp_ladder& lane1) const;

    vnsp_double2 step (vnsp_double2 x, vnsp_double2 resonance, vnsp_double2 offset)
    {
        const vnsp_double2 u = vnsp_lanes_clamp (
            x - feedback * stageOutput[3] + (vnsp_lanes_all (0.75) * resonance + vnsp_lanes_all (1.0)) * x, -0.99, 0.99);
        vnsp_double2 in = (u + offset) * (g4 * vnsp_lanes_all (0.35013));
        for (int k = 0; k < 4; ++k)
        {
            const vnsp_double2 out = in + vnsp_lanes_all (0.3) * stageInput[k] + oneMinusG * stageOutput[k];
            stageInput[k] = in;
            stageOutput[k] = out;
            in = out;
        }
        return stageOutput[3];
    }
};
