/*
 * Stores the instance-wide sample rate and its reciprocal in one step.
 */
#include "dsp/base/vnsp_context.h"

void vnsp_context::setGlobalSampleRate (float rate)
{
    globalSampleRate = rate;
    globalSampleRateInverse = 1.0f / rate;
}
