#include "dsp/modules/degrade_modules.h"

#include "dsp/engines/arc_degrade.h"
#include "dsp/base/vnsp_float_to_int.h"

#include <algorithm>

void bitReduceInit (BitReduceState& state)
{
    state = BitReduceState {};
}

// A shift outside 0..31 is undefined for a 32-bit word, so bit counts beyond 24 keep every bit
// and counts below -7 keep only the sign bit. NaN keeps every bit.
void bitReduceSetParameter (BitReduceState& state, int id, float value)
{
    if (id == bitReduceBitsControl)
        state.shift = std::clamp (vnsp_truncate_saturating (24.0f - value), 0, 31);
    else if (id == bitReduceReloadControl)
        state.reload = vnsp_truncate_saturating (value);
}

float bitReduceProcess (BitReduceState& state, float x)
{
    state.output = degradeReduceBits (x, state.shift, state.reload, state.counter, state.latchedWord);
    return state.output;
}

void sampleHoldInit (SampleHoldState& state)
{
    state = SampleHoldState {};
}

void sampleHoldSetParameter (SampleHoldState& state, int, float value)
{
    state.rate = value;
}

float sampleHoldProcess (SampleHoldState& state, float x)
{
    return degradeHoldSample (x, state.rate, state.phase, state.heldSample);
}
