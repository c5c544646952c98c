#pragma once

// The three-pole low-pass of vnsp_filter_creakbox as a state record with free functions. The
// caller hands in the controls with every sample, and no offset is added to the input.

struct CreakboxState
{
    double y = 0.0; // output and integrator
    double s = 0.0; // inner state fed back through the chain
};

// Clears the state.
void creakboxInit (CreakboxState& state);
// The module takes no controls: every id is ignored.
void creakboxSetParameter (CreakboxState& state, int id, float value);
// normalisedCutoff is cutoffHz / sample rate, clamped to [0.01, 0.7]; the resonance is clamped
// to [0, 1].
double creakboxProcess (CreakboxState& state, double normalisedCutoff, double resonance, double x, double cutoffHz);
// Makes sure the shared warp table is built. The table is a constant built once, so a later call
// changes nothing and is safe while other threads process.
void creakboxFillTable();
