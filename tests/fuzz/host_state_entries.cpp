/*
 * Restores a state from fuzzed bytes and reports the first fault in the parameter values it leaves
 * behind. One entry point passes the bytes on untouched; the other lets them choose the tags,
 * values and nesting of an XML tree, which then travels in JUCE's binary wrapping. Both end in
 * restoreFault, which checks the value range first and only then saves and restores twice through
 * two more pooled processors.
 */
#include "fuzz_entries.h"
#include "fuzz_input.h"
#include "parameter_checks.h"
#include "reused_processors.h"

namespace
{
using fuzz::FuzzInput;

// Values are saved to six significant digits, so a saved state need not bring back the exact values
// it was saved from; but the values it brings back must come back exactly through the next save.
std::string roundTripFault (ZarvelinOruAudioProcessor& restored)
{
    const auto saveInto = [] (ZarvelinOruAudioProcessor& from, ZarvelinOruAudioProcessor& to)
    {
        juce::MemoryBlock state;
        from.getStateInformation (state);
        to.setStateInformation (state.getData(), (int) state.getSize());
    };

    // Slots 1 and 2, because asking for slot 0 again would reset the very processor that restored
    // refers to.
    auto& once = fuzz::freshProcessor (1);
    auto& twice = fuzz::freshProcessor (2);
    saveInto (restored, once);
    saveInto (once, twice);

    // The comparison is exact and leaves out the first restored values, since the first save may
    // round them.
    for (int index = 0; index < ZarvelinOruAudioProcessor::numParameters; ++index)
        if (twice.getParameter (index) != once.getParameter (index))
            return "parameter " + std::to_string (index) + " restored as " + std::to_string (once.getParameter (index))
                   + " comes back through the next save as " + std::to_string (twice.getParameter (index));
    return {};
}

std::string restoreFault (const void* state, size_t size)
{
    auto& processor = fuzz::freshProcessor (0);
    processor.setStateInformation (state, (int) size);

    const auto rangeFault = fuzz::parameterRangeFault (processor);
    return rangeFault.empty() ? roundTripFault (processor) : rangeFault;
}

// Text of any characters, always valid UTF-8: bytes above ASCII stand for code points spread over
// the whole Unicode range.
juce::String anyText (FuzzInput& input)
{
    juce::String text;
    for (const char c : input.text())
    {
        const auto b = (uint8_t) c;
        // Byte 128 gives U+0080, and 255 gives 128 + 127 * 8707 = 1105917, just under the Unicode
        // limit of 1114111. The step also jumps the surrogates: byte 134 gives 52370 and byte 135
        // gives 61077, on either side of 55296..57343.
        text += b < 0x80 ? juce::String::charToString ((juce::juce_wchar) b)
                         : juce::String::charToString ((juce::juce_wchar) (0x80 + (b - 0x80) * 8707));
    }
    return text;
}

juce::String numberText (FuzzInput& input)
{
    switch (input.integerIn (0, 4))
    {
        case 0:  return juce::String (input.unitFloat());
        case 1:  return juce::String ((double) input.floatBits());
        // The exponent is one to fourteen nines, as in 3.512e+999, so it can exceed both the range
        // of a double and that of a 32-bit integer.
        case 2:  return juce::String (input.integerIn (-9, 9)) + "." + juce::String (input.word()) + "e"
                        + (input.byte() % 2 == 0 ? "-" : "+") + juce::String::repeatedString ("9", input.integerIn (1, 14));
        case 3:  return juce::String (input.integerIn (-100000, 100000));
        default: return anyText (input);
    }
}

juce::String tagText (FuzzInput& input)
{
    switch (input.integerIn (0, 4))
    {
        case 0:
        case 1:  return juce::String (input.integerIn (-2, 33));
        case 2:  return juce::String (input.integerIn (-100000, 100000)) + "x";
        // Three words written one after another make up to fifteen digits, such as
        // 655356553565535, far beyond a 32-bit integer.
        case 3:  return (input.byte() % 2 == 0 ? "-" : "") + juce::String (input.word()) + juce::String (input.word())
                        + juce::String (input.word());
        default: return "p" + juce::String (input.word());
    }
}

void addChildren (juce::XmlElement& parent, FuzzInput& input, int depth)
{
    const int children = input.integerIn (0, 40);
    // Stops once the bytes run out, so a large count drawn near the end does not add a row of
    // identical children decoded from zeros.
    for (int n = 0; n < children && ! input.exhausted(); ++n)
    {
        auto* child = parent.createNewChildElement (tagText (input));
        switch (input.integerIn (0, 5))
        {
            case 0:  break;
            case 1:  child->setAttribute ("v", numberText (input)); break;
            case 2:  child->addTextElement (numberText (input)); child->addTextElement (numberText (input)); break;
            // The root's call has depth 0 and the deepest has depth 4, so elements nest at most
            // five levels below the root. At the limit the child stays empty.
            case 3:  if (depth < 4) addChildren (*child, input, depth + 1); break;
            default: child->addTextElement (numberText (input)); break;
        }
    }
}
} // namespace

std::string fuzz::restoreHostState (const uint8_t* data, size_t size)
{
    return restoreFault (data, size);
}

std::string fuzz::restoreBuiltHostState (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    // 240 of the 256 first bytes keep the expected root name; the other 16 try a different one.
    juce::XmlElement root (input.byte() < 240 ? juce::String ("Root") : tagText (input));
    addChildren (root, input, 0);

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (root, state);
    return restoreFault (state.getData(), state.getSize());
}
