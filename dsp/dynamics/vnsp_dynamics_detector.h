#pragma once

#include "dsp/dynamics/vnsp_compressor.h"

// The settings side of a dynamics processor's level detector: attack and release coefficients
// 1 - exp(-1 / (rate x time)), a threshold with a second level 3 dB below it, and the reset of
// its envelope. The release coefficient always uses half the release time, whichever setter
// computes it.
class vnsp_dynamics_detector : public vnsp_dynamics
{
public:
    vnsp_dynamics_detector();

    // Envelope 1 (full scale), gain reduction 0.
    void reset() override;
    // Stores the rate fields and recomputes both coefficients.
    void setSampleRate (float rate) override;
    virtual void setAttack (float seconds);
    virtual void setRelease (float seconds);
    // Stores 10^(dB / 20) and 10^((dB - 3) / 20).
    virtual void setThreshold (float dB);
    // Stores a changed ratio.
    virtual void setRatio (float newRatio);

    float getAttackCoefficient() const { return attackCoefficient; }
    float getReleaseCoefficient() const { return releaseCoefficient; }
    float getThreshold() const { return threshold; }
    float getLowerThreshold() const { return lowerThreshold; }
    float getRatio() const { return ratio; }
    float getEnvelope() const { return envelope; }
    float getGainReduction() const { return gainReduction; }

protected:
    float envelope = 1.0f;
    float gainReduction = 0.0f;

private:
    float coefficientFor (float seconds) const;

    float attackTime = 0.01f;
    float releaseTime = 0.1f;
    float attackCoefficient;
    float releaseCoefficient;
    float threshold = 1.0f;
    float lowerThreshold;
    float ratio = 1.0f;
};

// A detector that embeds one detector per channel; the rate reaches its own settings and both
// channels.
class vnsp_dynamics_detector_stereo : public vnsp_dynamics_detector
{
public:
    void setSampleRate (float rate) override;

    vnsp_dynamics_detector left;
    vnsp_dynamics_detector right;
};
