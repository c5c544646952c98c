#pragma once

#include "dsp/base/vnsp_block.h"

#include <algorithm>
#include <cmath>

// Base of the dynamics processors; it adds nothing to the block but cannot be built on its own.
class vnsp_dynamics : public vnsp_block
{
protected:
    vnsp_dynamics() = default;
};

// Feed-forward peak compressor working in decibels. The peak envelope starts at full scale, so the
// first samples after construction or reset are compressed until the release brings it down.
class vnsp_compressor : public vnsp_dynamics
{
public:
    vnsp_compressor();

    void reset() override;
    void setSampleRate (float rate) override;
    float process (float x) override
    {
        const float scaled = x * inputGainFactor;
        followEnvelope (std::fabs (scaled));
        const float factor = computeGain();
        return factor * (scaled * outputGainFactor);
    }

    virtual void setRatio (float newRatio);
    virtual void setThreshold (float dB);
    virtual void setInputGain (float dB);
    virtual void setOutputGain (float dB);
    virtual void setAttack (float seconds);
    virtual void setRelease (float seconds);
    virtual float getGain() { return lastGain; }
    // Both channels share one envelope and one gain factor.
    virtual void processStereo (float left, float right, float* outLeft, float* outRight)
    {
        const float l = left * inputGainFactor;
        const float r = right * inputGainFactor;
        followEnvelope (externalDetectorOn ? std::fabs (externalDetectorLevel)
                                           : std::max (std::fabs (l), std::fabs (r)));
        const float factor = computeGain();
        lastGain = factor;
        *outLeft = factor * l * outputGainFactor;
        *outRight = r * factor * outputGainFactor;
    }
    virtual float getGainChangeDb() { return gainChange; }
    virtual float getCurrentGain() { return lastGain; }
    // When on, the envelope follows the external level (not scaled by the input gain) instead of the input.
    virtual void setExternalDetectorEnabled (int enabled);
    virtual void setExternalDetectorLevel (float level);

protected:
    float ratio = 2.0f;
    float threshold = -10.0f;
    float attackTime = 10.0f;
    float releaseTime = 100.0f;
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float gainChange = 0.0f;
    // Unity until the first processStereo.
    float lastGain = 1.0f;
    float workingThreshold = -10.0f;
    float attackCoefficient;
    float releaseCoefficient;
    float inputGainFactor = 1.0f;
    float outputGainFactor = 1.0f;
    float envelope = 1.0f;
    float externalDetectorLevel = 0.0f;
    bool externalDetectorOn = false;

private:
    float timeCoefficient (float seconds) const;

    void followEnvelope (float detector)
    {
        envelope = envelope - envelope * releaseCoefficient;
        if (detector > envelope)
            envelope = (detector - envelope) * attackCoefficient + envelope;
    }

    float computeGain()
    {
        // Below full scale the level in dB is negative, so a threshold of 0 dB or more is not reached;
        // the result is the same as the full computation without its log and power.
        if (envelope < 1.0f && workingThreshold >= 0.0f)
            return noGainChange();
        const float level = envelope < 0.00001f ? -100.0f : 20.0f * std::log10 (envelope);
        if (level < workingThreshold)
            return noGainChange();
        gainChange = (1.0f / ratio - 1.0f) * (level - workingThreshold);
        return std::pow (10.0f, gainChange * 0.05f);
    }

    float noGainChange()
    {
        gainChange = 0.0f;
        return 1.0f;
    }
};
