#pragma once

#include <juce_core/juce_core.h>

// A parameter value as a host state or a preset file writes it. The framework's number reading
// overflows on exponents of many digits; those lie far beyond a float's range, so an exponent of
// more than three digits (leading zeros not counted) is read as 999, giving infinity or zero as the
// full exponent would.
double readValueText (const juce::String& text);

// A child's tag in a host state as a parameter index, read as the framework reads an int (leading
// spaces, a minus sign, the digits up to the first other character; no digits give 0). Digits
// beyond an int's range, on which the framework's reading overflows, give -1, which no parameter has.
int readIndexText (const juce::String& text);
