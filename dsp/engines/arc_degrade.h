#pragma once

#include "dsp/engines/arc_distort_engine.h"

#include <cstdint>

// DEGRADE's hold step: the phase advances by rate; at 1 or more x is held and returned and the
// phase drops by 1, otherwise the held sample is returned.
float degradeHoldSample (float x, float rate, float& phase, float& heldSample);
// DEGRADE's word steps: x on the 2^-23 grid as a 32-bit word (saturating), the latched word ORed
// in (latched anew every reload + 1 calls), the low `shift` bits cleared, and back to a sample.
float degradeReduceBits (float x, int shift, int reload, int& counter, int32_t& latchedWord);

// DEGRADE: a sample-and-hold followed by a 24-bit word whose low bits are cleared and into
// which the bits of an older, latched sample are ORed.
class arcDegrade : public arcDistortEngine
{
public:
    // 0 RATE: hold-phase increment; 1 BITS: low bits cleared (0 = none); 2 ERROR: latch period.
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineDegrade; }
    // Inputs of magnitude 256 and more are clipped there: the word saturates at the 32-bit range.
    float process (float x) override;

private:
    int shift = 0;
    int reload = 100;
    int counter = 1;
    int32_t latchedWord = 0;
    float rate = 1.0f;
    float phase = 0.0f;
    float heldSample = 0.0f;
};
