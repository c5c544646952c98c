#include "fuzz_entries.h"
#include "fuzz_input.h"
#include "parameter_checks.h"
#include "reused_processors.h"

#include "core/ValueText.h"


namespace
{
using fuzz::FuzzInput;

// getParameterText formats into 20-character buffers: display text and unit.
constexpr int longestParameterText = 19 + 20;

std::string displayTextFault (ZarvelinOruAudioProcessor& processor, int index)
{
    const auto text = processor.getParameterText (index);
    if (text.length() > longestParameterText)
        return "text of parameter " + std::to_string (index) + " is " + text.toStdString();
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
        return "text of parameter " + std::to_string (index) + " is not UTF-8";
    return {};
}

// A typed text is read into the parameter's own range.
std::string parsedTextFault (ZarvelinOruAudioProcessor& processor, int index, const std::string& typed)
{
    const auto& manager = *processor.parameterManager;
    float value = manager.getPlainValue (index);
    manager.parseText (index, typed.c_str(), value);

    if (index >= 0 && index < ZarvelinOruAudioProcessor::numParameters
        && ! (value >= manager.getMinimum (index) && value <= manager.getMaximum (index)))
        return "\"" + typed + "\" parsed for parameter " + std::to_string (index) + " as " + std::to_string (value);
    return {};
}

// A stored value text as a preset or a state holds it; the faults it can show are undefined
// behaviour in the number reading, which the sanitizers report.
std::string valueTextFault (const std::string& stored)
{
    if (juce::CharPointer_UTF8::isValidString (stored.c_str(), (int) stored.size()))
        readValueText (juce::String::fromUTF8 (stored.c_str(), (int) stored.size()));
    return {};
}

std::string firstFault (std::initializer_list<std::string> faults)
{
    for (const auto& fault : faults)
        if (! fault.empty())
            return fault;
    return {};
}
} // namespace

std::string fuzz::convertParameterTexts (const uint8_t* data, size_t size)
{
    auto& processor = freshProcessor (0);
    FuzzInput input (data, size);

    while (! input.exhausted())
    {
        const int index = input.integerIn (-2, ZarvelinOruAudioProcessor::numParameters + 1);
        processor.setParameter (index, input.byte() < 128 ? input.unitFloat() : input.floatBits());

        const auto typed = input.text();
        auto fault = firstFault ({ parameterRangeFault (processor), displayTextFault (processor, index),
                                   parsedTextFault (processor, index, typed), valueTextFault (typed) });
        if (! fault.empty())
            return fault;
    }
    return {};
}
