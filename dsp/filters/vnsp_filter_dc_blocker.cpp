/*
 * Passes changes while the response to a constant input decays by 0.995 per sample.
 */
#include "dsp/filters/vnsp_filter_dc_blocker.h"

float vnsp_filter_dc_blocker::process (float x)
{
    const float y = x - x1 + 0.995f * y1;
    x1 = x;
    y1 = y;
    return y;
}
