#pragma once

#include "dsp/base/vnsp_block.h"

// Base of a filter that computes three outputs at once (for example low-, band- and high-pass)
// and hands on the one selected. The selection is held as an index, so copies stay valid.
class vnsp_filter_output_selector : public vnsp_filter
{
public:
    // 0, 1 and 2 select the first, second or third output; any other mode keeps the selection.
    void select (int mode)
    {
        if (mode >= 0 && mode <= 2)
            selected = mode;
    }

    float selectedOutput() const { return outputs[selected]; }

protected:
    float outputs[3] {};

private:
    int selected = 0;
};
