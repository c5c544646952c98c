#pragma once

#include "dsp/engines/arc_distort_engine.h"

// NERD RAGE: loud samples are recorded into a ring buffer and passed; quiet stretches are
// filled with the recording played backwards and inverted, fading by DECAY on every pass.
class arcMirror : public arcDistortEngine
{
public:
    // 0 THRESH: power above which a sample records; 1 DECAY per pass; 2 GAIN.
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineNerdRage; }
    float process (float x) override;

    static constexpr int bufferSize = 5000;

private:
    float record (float x);
    float playBack();

    float buffer[bufferSize] = {};
    float threshold = 0.25f;
    float decay = 0.0f;
    float playbackMultiplier = 1.0f;
    float gain = 0.4f;
    int writeCount = 0;
    int readIndex = 0;
};
