/*
 * Turns attack, release and threshold settings into the coefficients and linear levels that the
 * getters return. Both coefficients come from coefficientFor, which reads sampleRate, so a new
 * rate has to be stored before they are recomputed.
 */
#include "dsp/dynamics/vnsp_dynamics_detector.h"

#include <cmath>

// The starting lower threshold is 3 dB below the default threshold of 1, which is 0 dB.
vnsp_dynamics_detector::vnsp_dynamics_detector()
    : attackCoefficient (coefficientFor (attackTime)),
      releaseCoefficient (coefficientFor (releaseTime * 0.5f)),
      lowerThreshold (std::pow (10.0f, -3.0f / 20.0f))
{
}

float vnsp_dynamics_detector::coefficientFor (float seconds) const
{
    return 1.0f - std::exp (-1.0f / (seconds * sampleRate));
}

void vnsp_dynamics_detector::reset()
{
    envelope = 1.0f;
    gainReduction = 0.0f;
}

void vnsp_dynamics_detector::setSampleRate (float rate)
{
    storeSampleRate (rate);
    attackCoefficient = coefficientFor (attackTime);
    releaseCoefficient = coefficientFor (releaseTime * 0.5f);
}

void vnsp_dynamics_detector::setAttack (float seconds)
{
    attackTime = seconds;
    attackCoefficient = coefficientFor (seconds);
}

void vnsp_dynamics_detector::setRelease (float seconds)
{
    releaseTime = seconds;
    releaseCoefficient = coefficientFor (seconds * 0.5f);
}

void vnsp_dynamics_detector::setThreshold (float dB)
{
    // 0 dB stores 1 and about 0.708; -20 dB stores 0.1 and about 0.0708.
    threshold = std::pow (10.0f, dB / 20.0f);
    lowerThreshold = std::pow (10.0f, (dB - 3.0f) / 20.0f);
}

void vnsp_dynamics_detector::setRatio (float newRatio)
{
    if (vnsp_changed (ratio, newRatio))
        ratio = newRatio;
}

void vnsp_dynamics_detector_stereo::setSampleRate (float rate)
{
    vnsp_dynamics_detector::setSampleRate (rate);
    // Only rate changes are forwarded; the inherited attack, release, threshold and ratio setters
    // leave left and right untouched.
    left.setSampleRate (rate);
    right.setSampleRate (rate);
}
