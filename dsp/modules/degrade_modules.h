#pragma once

#include <cstdint>

// The two halves of DEGRADE as state records with free functions: the bit reducer (the 2^23
// word with its latched error bits and cleared low bits) and the sample-and-hold.

enum BitReduceControl
{
    bitReduceBitsControl = 210,  // bits kept, 0 to 24: shift = 24 - bits, limited to 0..31
    bitReduceReloadControl = 211 // the latch refreshes every reload + 1 calls
};

struct BitReduceState
{
    int shift = 0;
    float output = 0.0f;
    int reload = 100;
    int counter = 1;
    int32_t latchedWord = 0;
};

void bitReduceInit (BitReduceState& state);
// Unknown ids are ignored.
void bitReduceSetParameter (BitReduceState& state, int id, float value);
float bitReduceProcess (BitReduceState& state, float x);

struct SampleHoldState
{
    float rate = 1.0f; // hold-phase increment per call
    float phase = 0.0f;
    float heldSample = 0.0f;
};

void sampleHoldInit (SampleHoldState& state);
// Every id sets the rate.
void sampleHoldSetParameter (SampleHoldState& state, int id, float value);
float sampleHoldProcess (SampleHoldState& state, float x);
