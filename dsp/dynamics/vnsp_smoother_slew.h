#pragma once

#include "dsp/base/vnsp_block.h"

// Step sizes of a slew limiter stepped once every divisor samples: the rise step covers a unit
// change in the rise time, the fall step likewise. A time of 0 or less (or NaN) gives a step of
// 100000, which is an instant jump for any control value.
class vnsp_smoother_slew : public vnsp_block
{
public:
    vnsp_smoother_slew();

    void setSampleRate (float rate) override;
    void setRiseTime (float seconds);
    void setFallTime (float seconds);
    void setControlRateDivisor (int samples);

    float getRiseStep() const { return riseStep; }
    float getFallStep() const { return fallStep; }

private:
    void updateSteps();
    float stepFor (float seconds) const;

    float riseTime = 0.005f;
    float fallTime = 0.005f;
    int controlRateDivisor = 1;
    float riseStep = 0.0f;
    float fallStep = 0.0f;
};
