#pragma once

#include <juce_core/juce_core.h>

// A parameter value as a host state or a preset file writes it. The framework's number reading
// overflows on exponents of many digits; those lie far beyond a float's range, so an exponent of
// more than three digits is read as 999 (giving infinity or zero, as the full exponent would).
double readValueText (const juce::String& text);
