/*
 * Holds the coefficients of a low and a high crossover split and hands them to the lane filters. A
 * split tunes a low-pass and a high-pass to one frequency, and the same pair goes to its input and
 * its output stage. The stages work on copies, so a change to a split has to be followed by the
 * matching take call, as the setters do.
 */
#include "dsp/vnsp_filter_crossover_stereo.h"

#include <initializer_list>

vnsp_filter_crossover_stereo::SplitCoefficients::SplitCoefficients()
{
    lowPass.setResonance (0.707f);
    highPass.setResonance (0.707f);
}

void vnsp_filter_crossover_stereo::SplitCoefficients::setSampleRate (float rate)
{
    lowPass.setSampleRate (rate);
    highPass.setSampleRate (rate);
}

void vnsp_filter_crossover_stereo::SplitCoefficients::setFrequency (float hz)
{
    lowPass.setFrequency (hz);
    highPass.setFrequency (hz);
}

// Low part in the even lanes, high part in the odd lanes.
void vnsp_filter_crossover_stereo::SplitCoefficients::copyInto (vnsp_biquad_lanes4& lanes) const
{
    // Two identical pairs: lanes 0 and 1, then lanes 2 and 3.
    for (int lane = 0; lane < 4; lane += 2)
    {
        lanes.setLaneCoefficients (lane, lowPass);
        lanes.setLaneCoefficients (lane + 1, highPass);
    }
}

vnsp_filter_crossover_stereo::vnsp_filter_crossover_stereo()
{
    takeLowCoefficients();
    takeHighCoefficients();
}

void vnsp_filter_crossover_stereo::setSampleRate (float rate)
{
    lowSplit.setSampleRate (rate);
    highSplit.setSampleRate (rate);
    for (auto* stage : { &lowInput, &lowOutput, &highInput, &highOutput })
        stage->reset();
    // Copied after the resets, so the coefficients for the new rate are the last thing written to
    // the stages.
    takeLowCoefficients();
    takeHighCoefficients();
}

void vnsp_filter_crossover_stereo::setLowFrequency (float hz)
{
    // Unlike a rate change, retuning does not reset the stages.
    lowSplit.setFrequency (hz);
    takeLowCoefficients();
}

void vnsp_filter_crossover_stereo::setHighFrequency (float hz)
{
    highSplit.setFrequency (hz);
    takeHighCoefficients();
}

void vnsp_filter_crossover_stereo::takeLowCoefficients()
{
    lowSplit.copyInto (lowInput);
    lowSplit.copyInto (lowOutput);
}

void vnsp_filter_crossover_stereo::takeHighCoefficients()
{
    highSplit.copyInto (highInput);
    highSplit.copyInto (highOutput);
}
