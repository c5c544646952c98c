/*
 * Loads two filters' ladder state into lanes and hands it back after a run of samples.
 */
#include "dsp/filters/vnsp_filter_moog_pair.h"

#include "dsp/base/vnsp_context.h"

vnsp_filter_vn_moog_pair::vnsp_filter_vn_moog_pair (vnsp_filter_vn_moog& l, vnsp_filter_vn_moog& r)
    : left (l), right (r), lanes (l.ladder, r.ladder),
      resonance (vnsp_lanes ((double) l.resonance, (double) r.resonance)),
      offset (vnsp_lanes (l.offset, r.offset))
{
}

void vnsp_filter_vn_moog_pair::store()
{
    lanes.storeInto (left.ladder, right.ladder);
    // process flips the lane offsets, so each filter must get its current sign back.
    left.offset = offset[0];
    right.offset = offset[1];
}

vnsp_filterpod_pair::vnsp_filterpod_pair (vnsp_filterpod& l, vnsp_filterpod& r)
    : left (l), right (r), lanes (l.ladder, r.ladder),
      resonance (vnsp_lanes (l.ladderResonance, r.ladderResonance)),
      offset (vnsp_lanes (-r.context->ladderOffset, r.context->ladderOffset))
{
}

// The biquad histories already live in the filters, and the pair leaves the shared offset
// untouched, so only the ladders go back.
void vnsp_filterpod_pair::store()
{
    lanes.storeInto (left.ladder, right.ladder);
}
