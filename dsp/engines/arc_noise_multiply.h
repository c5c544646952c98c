#pragma once

#include "dsp/engines/arc_distort_engine.h"
#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_rbj.h"

// X NOISE: multiplies the signal by band-passed noise. The noise generator is the instance's
// one, shared in call order by all its X NOISE engines.
class arcNoiseMultiply : public arcDistortEngine
{
public:
    explicit arcNoiseMultiply (vnsp_context& context);

    // 0 AMOUNT; 1 FREQ: noise band 50 to 3050 Hz; 2 Q: band-pass Q 1 to 8.
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineXNoise; }
    float process (float x) override;

private:
    float nextNoise();

    vnsp_context* context;
    // Keeps the 44100 Hz it is built with: the engine's rate is not passed on.
    vnsp_filter_rbj_band_pass_gain_comp bandPass;
    float amount = 0.0f;
};
