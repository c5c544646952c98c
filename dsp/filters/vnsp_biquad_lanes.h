#pragma once

#include "dsp/filters/vnsp_filter_rbj.h"
#include "dsp/base/vnsp_lanes.h"

// Four vnsp_filter_rbj biquads stepped together: each lane does what vnsp_filter_rbj's step does,
// operation for operation, with its own coefficients, histories and alternating offset.
class vnsp_biquad_lanes4
{
public:
    // Takes the coefficients of source into one lane; the lane's histories stay.
    void setLaneCoefficients (int lane, const vnsp_filter_rbj& source);
    // Clears the histories as vnsp_filter_rbj's reset does; the offsets go on alternating.
    void reset();

    vnsp_float4 step (vnsp_float4 x)
    {
        const vnsp_float4 y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1 + offset;
        y1 = y;
        offset = -offset;
        return y;
    }

private:
    vnsp_float4 b0 = vnsp_lanes_all (1.0f), b1 = vnsp_lanes_all (0.0f), b2 = vnsp_lanes_all (0.0f);
    vnsp_float4 a1 = vnsp_lanes_all (0.0f), a2 = vnsp_lanes_all (0.0f);
    vnsp_float4 x1 = vnsp_lanes_all (0.0f), x2 = vnsp_lanes_all (0.0f);
    vnsp_float4 y1 = vnsp_lanes_all (0.0f), y2 = vnsp_lanes_all (0.0f);
    vnsp_float4 offset = vnsp_lanes_all (1e-12f);
};
