/*
 * Recomputes both step sizes whenever a time, the rate or the divisor is set, so the getters match
 * the current settings.
 */
#include "dsp/dynamics/vnsp_smoother_slew.h"

vnsp_smoother_slew::vnsp_smoother_slew()
{
    updateSteps();
}

void vnsp_smoother_slew::setSampleRate (float rate)
{
    storeSampleRate (rate);
    updateSteps();
}

void vnsp_smoother_slew::setRiseTime (float seconds)
{
    riseTime = seconds;
    updateSteps();
}

void vnsp_smoother_slew::setFallTime (float seconds)
{
    fallTime = seconds;
    updateSteps();
}

void vnsp_smoother_slew::setControlRateDivisor (int samples)
{
    controlRateDivisor = samples;
    updateSteps();
}

float vnsp_smoother_slew::stepFor (float seconds) const
{
    if (! (seconds > 0.0f))
        return 100000.0f;
    // 0.005 s at 44100 Hz with divisor 1 is 220.5 steps, so each step is about 0.004535.
    return 1.0f / (seconds * sampleRate / static_cast<float> (controlRateDivisor));
}

void vnsp_smoother_slew::updateSteps()
{
    riseStep = stepFor (riseTime);
    fallStep = stepFor (fallTime);
}
