/*
 * Feeds samples through a ladder held in a record, retuning it only when a control changes.
 * ladderInit has to run first, since tuning reads the rate and processing reads the offset through
 * the context.
 */
#include "dsp/modules/ladder_module.h"

#include "dsp/base/vnsp_context.h"

void ladderInit (LadderState& state, vnsp_context& context)
{
    state.context = &context;
    state.ladder.clear();
    state.output = 0.0f;
}

void ladderReset (LadderState& state)
{
    state.ladder.clear();
    state.output = 0.0f;
    ladderSetParameter (state, ladderCutoffControl, 20.0f);
    // The cutoff call above may have tuned with the old resonance; this one brings the feedback to
    // 0.
    ladderSetParameter (state, ladderResonanceControl, 0.0f);
}

void ladderSetParameter (LadderState& state, int id, float value)
{
    if (id == ladderCutoffControl)
    {
        if (! vnsp_changed (state.cutoff, value))
            return;
        state.cutoff = value;
        // The cutoff goes in as a fraction of half the sample rate: 1000 Hz at 48000 Hz gives
        // about 0.0417.
        state.ladder.tune (value * 2.0 * static_cast<double> (state.context->globalSampleRateInverse),
                           state.feedbackResonance);
    }
    else if (id == ladderResonanceControl)
    {
        if (! vnsp_changed (state.resonance, value))
            return;
        state.resonance = value;
        state.feedbackResonance = value * 0.1 * 4.0;
        state.ladder.setFeedback (state.feedbackResonance);
    }
}

float ladderProcess (LadderState& state, float x)
{
    double& offset = state.context->ladderOffset;
    const double y = state.ladder.step (x, state.feedbackResonance, offset);
    // The next user of this context sees the flipped sign, so the sign a ladder gets depends on
    // the flips in between.
    offset = -offset;
    state.output = static_cast<float> (y);
    return state.output;
}
