#include "dsp/engines/arc_degrade.h"

#include "dsp/base/vnsp_float_to_int.h"

#include <algorithm>

namespace
{
// 0 keeps every bit; just above 0 clears 8, 1 clears 24. Shifts beyond a 32-bit word are
// undefined, so out-of-range knobs stop at 0 and 31.
int shiftForBits (float value)
{
    if (value == 0.0f)
        return 0;
    return std::clamp (vnsp_truncate_saturating (24.0f - (1.0f - value) * 16.0f), 0, 31);
}
} // namespace

void arcDegrade::setParameter (int knob, float value)
{
    switch (knob)
    {
        case 0: rate = 1.0f - 0.99f * value; break;
        case 1: shift = shiftForBits (value); break;
        case 2: reload = vnsp_truncate_saturating (100.0f * value); break;
        default: break;
    }
}

float degradeHoldSample (float x, float rate, float& phase, float& heldSample)
{
    phase += rate;
    if (phase >= 1.0f)
    {
        heldSample = x;
        phase = static_cast<float> (static_cast<double> (phase) - 1.0);
        return x;
    }
    return heldSample;
}

namespace
{
// Every reload + 1 samples the current word is latched; until then the latched bits are ORed in.
int32_t latchedBits (int32_t word, int reload, int& counter, int32_t& latchedWord)
{
    const int c = counter;
    // Wraps instead of overflowing when a negative reload keeps the counter falling.
    counter = static_cast<int32_t> (static_cast<uint32_t> (c) - 1u);
    if (c == 0)
    {
        counter = reload;
        latchedWord = word;
    }
    return word | latchedWord;
}

// Same as an arithmetic shift down and up: negative words round toward minus infinity.
int32_t clearLowBits (int32_t word, int bits)
{
    return static_cast<int32_t> (static_cast<uint32_t> (word) & (~0u << bits));
}
} // namespace

float degradeReduceBits (float x, int shift, int reload, int& counter, int32_t& latchedWord)
{
    const int32_t word = vnsp_truncate_saturating (x * 8388608.0f);
    const int32_t masked = clearLowBits (latchedBits (word, reload, counter, latchedWord), shift);
    return static_cast<float> (masked * 1.1920928955e-07);
}

float arcDegrade::process (float x)
{
    return degradeReduceBits (degradeHoldSample (x, rate, phase, heldSample), shift, reload, counter, latchedWord);
}
