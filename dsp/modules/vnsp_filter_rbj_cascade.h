#pragma once

#include "dsp/base/vnsp_block.h"

// Count biquad sections in series, the last one first: process is section 0 (section 1 (... (x))).
// Each section keeps its own Q; frequency and rate reach every section, first to last.
template <class Section, int Count>
class vnsp_filter_rbj_cascade : public vnsp_filter
{
public:
    void reset() override
    {
        for (Section& s : sections)
            s.reset();
    }

    void setSampleRate (float rate) override
    {
        storeSampleRate (rate);
        for (Section& s : sections)
            s.setSampleRate (rate);
    }

    void setFrequency (float hz) override
    {
        frequency = hz;
        for (Section& s : sections)
            s.setFrequency (hz);
    }

    float process (float x) override
    {
        for (int i = Count - 1; i >= 0; --i)
            x = sections[i].process (x);
        return x;
    }

    const Section& section (int i) const { return sections[i]; }

private:
    Section sections[Count];
};
