/*
 * Keeps two doubles between calls to the shared filter step and passes it the warp table, which
 * creakboxFillTable can build before the first sample.
 */
#include "dsp/modules/creakbox_module.h"

#include "dsp/filters/vnsp_filter_creakbox.h"

void creakboxInit (CreakboxState& state)
{
    state = CreakboxState {};
}

void creakboxSetParameter (CreakboxState&, int, float) {}

double creakboxProcess (CreakboxState& state, double normalisedCutoff, double resonance, double x, double cutoffHz)
{
    return creakboxStep (state.y, state.s, creakboxWarpTable().data(), normalisedCutoff, resonance, x, cutoffHz);
}

void creakboxFillTable()
{
    creakboxWarpTable();
}
