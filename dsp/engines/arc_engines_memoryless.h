#pragma once

#include "dsp/engines/arc_distort_engine.h"
#include "dsp/engines/vnsp_distort.h"
#include "dsp/filters/vnsp_filter_dc_blocker.h"

// The engines whose output is a fixed curve of the current input, at most followed by a DC
// blocker. Knob values are stored as they come, without a change test.

// THRU: passes the input.
class arcBypass : public arcDistortEngine
{
public:
    void setParameter (int, float) override {}
    int getEngineType() override { return engineThru; }
    float process (float x) override { return x; }
};

// FUZZ: the fuzz transfer curve, then a DC blocker. 0 AMOUNT: input drive 1 to 32.4.
class arcFuzz : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineFuzz; }
    float process (float x) override;

private:
    float amount = 0.0f;
    float outputGain = 1.0f;
    vnsp_filter_dc_blocker dcBlocker;
};

// SATURATE: the parabolic shaper. 0 AMOUNT: drive 1.5 to 16.5.
class arcSaturate : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineSaturate; }
    float process (float x) override { return shaper.process (x); }

private:
    vnsp_distort_parabolic shaper;
};

// DISTORT: the cubic sigmoid. 0 AMOUNT: wet share; 1 GAIN: drive 1 to 5.
class arcDistort : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineDistort; }
    float process (float x) override { return shaper.process (x); }

private:
    vnsp_distort_cubic_sigmoid shaper;
};

// CLIP: hard limits after a gain. 0 GAIN: 1 to 10; 1 LOW: -v; 2 HIGH: v.
class arcClip : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineClip; }
    float process (float x) override;

private:
    float high = 0.9f;
    float low = -0.9f;
    float gain = 1.0f;
};

// WARP: sin of the input times factor x 2 pi. 0 FREQ: factor 0.5 to 4.5.
class arcSineWarp : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineWarp; }
    float process (float x) override;

private:
    float factor = 1.0f;
    double phaseMultiplier = 6.283185307179586;
};

// WAVY: adds a sine of the input. 0 AMOUNT: depth; 1 FREQ: rate 0 to 20 pi.
class arcWavy : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineWavy; }
    float process (float x) override;

private:
    float rate = 0.0f;
    float depth = 0.0f;
};

// RECTIFY: reshapes the negative half-wave, then a DC blocker. 0 SLOPE: slope 1 (identity)
// to -1 (full-wave); 1 ROUND: crossfade toward a parabola.
class arcRectify : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineRectify; }
    float process (float x) override;

private:
    vnsp_filter_dc_blocker dcBlocker;
    float slope = 1.0f;
    float round = 0.0f;
};

// TUBE CLIP: an asymmetric quadratic folded into a soft limiter whose knee is a circular arc
// meeting the ceiling with slope 0. 0 DRIVE: 1 to 10; 1 BITE: knee width (1 gives a hard
// limit); 2 MIX: wet/dry.
class arcTubeclip : public arcDistortEngine
{
public:
    void setParameter (int knob, float value) override;
    int getEngineType() override { return engineTubeClip; }
    float process (float x) override;

private:
    void updateKnee();
    float limit (float e) const;

    float kneeWidth = 1.9313709f;
    float kneeStart = 0.19999993f;
    float ceiling = 1.0f;
    float kneeRadius = 2.7313709f;
    float bite = 0.8f;
    float drive = 10.0f;
    float mix = 0.0f;
    float dry = 1.0f;
};
