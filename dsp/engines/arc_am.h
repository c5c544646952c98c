#pragma once

#include "dsp/engines/arc_distort_engine.h"
#include "dsp/base/vnsp_context.h"
#include "dsp/engines/wavetable_oscillator.h"

// RINGMOD: amplitude modulation by a sine oscillator that SHAPE drives into a clamp.
class arcAM : public arcDistortEngine
{
public:
    // The oscillator reads the instance's sample rate whenever FREQ is set.
    explicit arcAM (vnsp_context& context);

    // 0 AMOUNT: modulation depth; 1 FREQ: 40 to 840 Hz; 2 SHAPE: drive into the clamp.
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineRingmod; }
    float process (float x) override;

private:
    OscillatorState oscillator;
    float highLimit = 1.0f;
    float lowLimit = -1.0f;
    float shape = 1.0f;
    float amount = 0.0f;
};
