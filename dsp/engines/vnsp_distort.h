#pragma once

#include "dsp/base/vnsp_block.h"

// Memoryless wave-shaper: the input times drive goes through a fixed curve.
class vnsp_distort : public vnsp_block
{
public:
    virtual void setDrive (float newDrive) { drive = newDrive; }
    virtual void setMix (float newMix) { mix = newMix; }

protected:
    vnsp_distort() = default;

    float drive = 1.0f;
    // Share of the shaped signal in the output; the parabolic shaper has no dry path.
    float mix = 0.0f;
};

// Linear centre of slope 2 joined to the hard limits +-1 by parabolic shoulders.
class vnsp_distort_parabolic : public vnsp_distort
{
public:
    float process (float x) override;
    void setMix (float) override {}
};

// S-curve of three cubic pieces with a dry/wet mix. The pieces do not join: the curve drops at
// |a| = 0.39685 and steps up to 1 at |a| = 0.7631, and that is its sound.
class vnsp_distort_cubic_sigmoid : public vnsp_distort
{
public:
    float process (float x) override;
};
