#pragma once

#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_ladder_lanes.h"

// A left and a right ladder filter stepped together, their ladders in two double lanes. The
// filters' histories are taken when the pair is made and given back by store; in between only the
// pair may process them, and their settings must stay as they are.
class vnsp_filter_vn_moog_pair
{
public:
    vnsp_filter_vn_moog_pair (vnsp_filter_vn_moog& left, vnsp_filter_vn_moog& right);

    // One call of left's and of right's process.
    void process (float inLeft, float inRight, float& outLeft, float& outRight)
    {
        const vnsp_double2 y = lanes.step (vnsp_lanes ((double) inLeft, (double) inRight), resonance, offset);
        offset = -offset;
        outLeft = static_cast<float> (y[0]);
        outRight = static_cast<float> (y[1]);
    }

    void store();

private:
    vnsp_filter_vn_moog& left;
    vnsp_filter_vn_moog& right;
    vnsp_ladder_lanes2 lanes;
    vnsp_double2 resonance, offset;
};

// The same for two FILTERPODs of one context, in the order right, then left. Right takes the
// shared offset as it stands and left its negation; after both it is back where it was, so each
// lane's offset stays the same.
class vnsp_filterpod_pair
{
public:
    vnsp_filterpod_pair (vnsp_filterpod& left, vnsp_filterpod& right);

    void process (float inLeft, float inRight, float& outLeft, float& outRight)
    {
        const float biquadRight = right.biquadStep (inRight);
        const float biquadLeft = left.biquadStep (inLeft);
        const vnsp_double2 y = lanes.step (vnsp_lanes ((double) inLeft, (double) inRight), resonance, offset);
        outLeft = (static_cast<float> (y[0]) + biquadLeft) * 0.707f;
        outRight = (static_cast<float> (y[1]) + biquadRight) * 0.707f;
    }

    void store();

private:
    vnsp_filterpod& left;
    vnsp_filterpod& right;
    vnsp_ladder_lanes2 lanes;
    vnsp_double2 resonance, offset;
};
