#pragma once

#include "dsp/base/vnsp_block.h"

// One-pole glide toward a target with separate rise and fall times. Value and target are held
// with 5 added, so both carry the resolution of a float near 5.
class vnsp_smoother_lag_processor : public vnsp_block
{
public:
    void setSampleRate (float rate) override;
    float process (float target) override;

    virtual void setRiseTime (float seconds);
    virtual void setFallTime (float seconds);
    virtual void setControlRateDivisor (int samples);
    virtual void setTarget (float value) { heldTarget = value + offset; }
    virtual void setCurrentAndTargetValue (float value) { heldValue = heldTarget = value + offset; }
    virtual float getNextValue();
    virtual float getCurrentValue() const { return heldValue - offset; }
    virtual void updateCoefficients();

    float getRiseCoefficient() const { return riseCoefficient; }
    float getFallCoefficient() const { return fallCoefficient; }

protected:
    static constexpr float offset = 5.0f;

    float coefficientFor (float seconds) const;

    float riseTime = 0.005f;
    float fallTime = 0.005f;
    int controlRateDivisor = 1;
    float riseCoefficient = 0.99547511f;
    float fallCoefficient = 0.99547511f;
    float heldValue = offset;
    float heldTarget = offset;
};

// Single-time smoother: only the rise time and coefficient are used.
class vnsp_smoother : public vnsp_smoother_lag_processor
{
public:
    float process (float target) override;
    float getNextValue() override;
    void updateCoefficients() override;
    virtual void setTime (float seconds) { setRiseTime (seconds); }
};
