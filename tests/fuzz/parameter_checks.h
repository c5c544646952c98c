#pragma once

#include "core/ZarvelinOruAudioProcessor.h"

#include <string>

namespace fuzz
{
// Every stored normalised value must lie in 0..1, whatever the input that set it.
inline std::string parameterRangeFault (ZarvelinOruAudioProcessor& processor)
{
    for (int index = 0; index < ZarvelinOruAudioProcessor::numParameters; ++index)
    {
        const float value = processor.getParameter (index);
        if (! (value >= 0.0f && value <= 1.0f))
            return "parameter " + std::to_string (index) + " holds " + std::to_string (value);
    }
    return {};
}
} // namespace fuzz
