/*
 * Copies two scalar ladders into paired lanes and copies the stage histories back; samples stepped
 * in between reach the ladders only once storeInto has run.
 */
#include "dsp/filters/vnsp_ladder_lanes.h"

vnsp_ladder_lanes2::vnsp_ladder_lanes2 (const vnsp_ladder& lane0, const vnsp_ladder& lane1)
    : feedback (vnsp_lanes (lane0.feedback, lane1.feedback)),
      oneMinusG (vnsp_lanes (lane0.oneMinusG, lane1.oneMinusG)),
      g4 (vnsp_lanes (lane0.g4, lane1.g4))
{
    for (int k = 0; k < 4; ++k)
    {
        stageInput[k] = vnsp_lanes (lane0.stageInput[k], lane1.stageInput[k]);
        stageOutput[k] = vnsp_lanes (lane0.stageOutput[k], lane1.stageOutput[k]);
    }
}

void vnsp_ladder_lanes2::storeInto (vnsp_ladder& lane0, vnsp_ladder& lane1) const
{
    // step reads feedback, oneMinusG and g4 without changing them, so only the histories need to
    // go back.
    for (int k = 0; k < 4; ++k)
    {
        lane0.stageInput[k] = stageInput[k][0];
        lane1.stageInput[k] = stageInput[k][1];
        lane0.stageOutput[k] = stageOutput[k][0];
        lane1.stageOutput[k] = stageOutput[k][1];
    }
}
