#pragma once

#include "dsp/filters/vnsp_filter_moog.h"

struct vnsp_context;

// The four-pole ladder low-pass as a state record with free functions. It tunes from its
// instance's rate, and its anti-denormal offset is the instance's ladderOffset, which it shares
// (and flips) with every FILTERPOD of the instance.

enum LadderControl
{
    ladderCutoffControl = 200,   // Hz
    ladderResonanceControl = 201 // the feedback resonance is 0.4 times this
};

struct LadderState
{
    float cutoff = 0.0f;
    float resonance = 0.0f;
    double feedbackResonance = 0.0;
    vnsp_ladder ladder; // cutoff-dependent terms, feedback and the four stages
    float output = 0.0f;
    vnsp_context* context = nullptr;
};

// Clears the stages and the output; cutoff and resonance keep their values.
void ladderInit (LadderState& state, vnsp_context& context);
// Clears the stages and the output, then sets cutoff 20 Hz and resonance 0 as the setter does.
void ladderReset (LadderState& state);
// A value equal to the stored one is skipped; unknown ids are ignored.
void ladderSetParameter (LadderState& state, int id, float value);
float ladderProcess (LadderState& state, float x);
