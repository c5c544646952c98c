#pragma once

#include "dsp/base/vnsp_block.h"

// One-pole DC blocker. Its history outlives reset and rate changes: it belongs to the engine holding it.
class vnsp_filter_dc_blocker : public vnsp_filter
{
public:
    float process (float x) override;

private:
    float x1 = 0.0f;
    float y1 = 0.0f;
};
