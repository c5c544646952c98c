/*
 * Turns settings given in decibels and seconds into the linear factors and per-sample coefficients
 * that process and processStereo read. The gain and time setters return early on an unchanged
 * value, which spares the pow or exp. A new sample rate recomputes both time coefficients, because
 * they depend on it.
 */
#include "dsp/dynamics/vnsp_compressor.h"

#include <cmath>

namespace
{
// 20 dB gives 10, 0 dB gives 1 and -20 dB gives 0.1.
float decibelsToFactor (float dB) { return std::pow (10.0f, dB / 20.0f); }
} // namespace

vnsp_compressor::vnsp_compressor()
    : attackCoefficient (timeCoefficient (attackTime)),
      releaseCoefficient (timeCoefficient (releaseTime))
{
}

void vnsp_compressor::reset()
{
    envelope = 1.0f;
}

void vnsp_compressor::setSampleRate (float rate)
{
    storeSampleRate (rate);
    attackCoefficient = timeCoefficient (attackTime);
    releaseCoefficient = timeCoefficient (releaseTime);
}

float vnsp_compressor::timeCoefficient (float seconds) const
{
    // The share of the remaining distance covered per sample: after seconds * sampleRate samples
    // about 63% is covered. A time of 0 gives exp(-infinity) = 0 and so a coefficient of 1, an
    // instant jump.
    return 1.0f - std::exp (-1.0f / (seconds * sampleRate));
}

void vnsp_compressor::setRatio (float newRatio)
{
    if (vnsp_changed (ratio, newRatio))
        ratio = newRatio;
}

void vnsp_compressor::setThreshold (float dB)
{
    if (! vnsp_changed (threshold, dB))
        return;
    threshold = dB;
    workingThreshold = dB;
}

void vnsp_compressor::setInputGain (float dB)
{
    if (! vnsp_changed (inputGain, dB))
        return;
    inputGain = dB;
    inputGainFactor = decibelsToFactor (dB);
}

void vnsp_compressor::setOutputGain (float dB)
{
    if (! vnsp_changed (outputGain, dB))
        return;
    outputGain = dB;
    outputGainFactor = decibelsToFactor (dB);
}

void vnsp_compressor::setAttack (float seconds)
{
    if (! vnsp_changed (attackTime, seconds))
        return;
    attackTime = seconds;
    attackCoefficient = timeCoefficient (seconds);
}

void vnsp_compressor::setRelease (float seconds)
{
    if (! vnsp_changed (releaseTime, seconds))
        return;
    releaseTime = seconds;
    releaseCoefficient = timeCoefficient (seconds);
}

void vnsp_compressor::setExternalDetectorEnabled (int enabled) { externalDetectorOn = enabled != 0; }
void vnsp_compressor::setExternalDetectorLevel (float level) { externalDetectorLevel = level; }
