#pragma once

#include "dsp/base/vnsp_block.h"

// ladderGainTable read at 99 + 99p with linear interpolation. Tunings beyond -1..1 read the
// nearest end, and NaN reads entry 0, so the index never leaves the table.
float ladderGainForTuning (float tuning);

// Tuning front end of a ladder low-pass: the cutoff sets a tuning value p (about -1 at 0 Hz, about
// 1 at half the sample rate), and the feedback gain k is the resonance times the ladder gain
// curve at that tuning, which falls as the cutoff rises.
class vnsp_filter_tuned_ladder : public vnsp_filter
{
public:
    vnsp_filter_tuned_ladder();

    void reset() override;
    // Retunes and re-applies the stored resonance; there is no change test.
    void setFrequency (float hz) override;
    void setResonance (float r) override;
    // Retunes for the current rate, so a new sample rate takes effect at once.
    void updateCoefficients() override { setFrequency (frequency); }

    float getTuning() const { return tuning; }
    float getFeedbackGain() const { return feedbackGain; }

private:
    float tuning = 0.0f;
    float feedbackGain = 0.0f;
    double stage[4] {};
};
