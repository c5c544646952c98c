/*
 * Copies a scalar filter's coefficients into one lane and clears all lanes' histories.
 */
#include "dsp/filters/vnsp_biquad_lanes.h"

void vnsp_biquad_lanes4::setLaneCoefficients (int lane, const vnsp_filter_rbj& source)
{
    // lane must be 0 to 3.
    b0[lane] = source.getB0();
    b1[lane] = source.getB1();
    b2[lane] = source.getB2();
    a1[lane] = source.getA1();
    a2[lane] = source.getA2();
}

void vnsp_biquad_lanes4::reset()
{
    x1 = x2 = y1 = y2 = vnsp_lanes_all (0.0f);
}
