/*
 * Moves a held value toward its target by an exponential step per getNextValue call. Time, rate
 * and divisor setters recompute through the virtual updateCoefficients, so a vnsp_smoother
 * refreshes only its rise coefficient.
 */
#include "dsp/dynamics/vnsp_smoother.h"

#include <cmath>

float vnsp_smoother_lag_processor::coefficientFor (float seconds) const
{
    // The time becomes a number of steps: 0.005 s at 44100 Hz with divisor 1 is 220.5 steps, and
    // exp(-1 / 220.5) is about 0.9955.
    float a = seconds / static_cast<float> (controlRateDivisor);
    a = a * sampleRate;
    return std::exp (-1.0f / a);
}

void vnsp_smoother_lag_processor::setSampleRate (float rate)
{
    storeSampleRate (rate);
    reset();
    updateCoefficients();
}

void vnsp_smoother_lag_processor::setRiseTime (float seconds)
{
    riseTime = seconds;
    updateCoefficients();
}

void vnsp_smoother_lag_processor::setFallTime (float seconds)
{
    fallTime = seconds;
    updateCoefficients();
}

void vnsp_smoother_lag_processor::setControlRateDivisor (int samples)
{
    controlRateDivisor = samples;
    updateCoefficients();
}

void vnsp_smoother_lag_processor::updateCoefficients()
{
    riseCoefficient = coefficientFor (riseTime);
    fallCoefficient = coefficientFor (fallTime);
}

float vnsp_smoother_lag_processor::getNextValue()
{
    const float coefficient = heldTarget > heldValue ? riseCoefficient : fallCoefficient;
    // The coefficient is the share of the distance that remains: at 0.5, a held 5 with target 6
    // becomes 5.5.
    heldValue = (heldValue - heldTarget) * coefficient + heldTarget;
    return heldValue - offset;
}

float vnsp_smoother_lag_processor::process (float target)
{
    setTarget (target);
    // The qualified name bypasses virtual dispatch, so an override of getNextValue is not used
    // here.
    return vnsp_smoother_lag_processor::getNextValue();
}

void vnsp_smoother::updateCoefficients()
{
    riseCoefficient = coefficientFor (riseTime);
}

float vnsp_smoother::getNextValue()
{
    heldValue = (heldValue - heldTarget) * riseCoefficient + heldTarget;
    return heldValue - offset;
}

float vnsp_smoother::process (float target)
{
    setTarget (target);
    return vnsp_smoother::getNextValue();
}
