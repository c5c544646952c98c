/*
 * Turns a cutoff into a tuning by a cubic, then the tuning into a feedback gain by table lookup.
 * The gain depends on the tuning, so setFrequency stores the tuning first and ends in
 * setResonance.
 */
#include "dsp/modules/vnsp_filter_tuned_ladder.h"

#include "dsp/tables/ladder_gain_table.h"

#include <cmath>

float ladderGainForTuning (float tuning)
{
    const float unclamped = 99.0f * tuning;
    const float position = ! (unclamped >= -99.0f) ? -99.0f : (unclamped > 99.0f ? 99.0f : unclamped);
    const float whole = std::floor (position);
    const float t = position - whole;
    // A tuning of 0.5 gives position 49.5, so i is 148 and t is 0.5: the mean of entries 148 and
    // 149.
    const int i = 99 + static_cast<int> (whole);
    return (1.0f - t) * ladderGainTable[i] + t * ladderGainTable[i + 1];
}

vnsp_filter_tuned_ladder::vnsp_filter_tuned_ladder()
{
    vnsp_filter_tuned_ladder::updateCoefficients();
}

void vnsp_filter_tuned_ladder::reset()
{
    for (double& s : stage)
        s = 0.0;
}

void vnsp_filter_tuned_ladder::setFrequency (float hz)
{
    frequency = hz;
    const float x = 2.0f * hz * samplePeriod;
    tuning = -0.69346f * x * x * x - 0.59515f * x * x + 3.2937f * x - 1.0072f;
    setResonance (resonance);
}

void vnsp_filter_tuned_ladder::setResonance (float r)
{
    resonance = r;
    feedbackGain = r * ladderGainForTuning (tuning);
}
