/*
 * Reads numbers from text while keeping long runs of digits from overflowing. The floating-point
 * reader shortens an oversized exponent and leaves the conversion to getDoubleValue(), whereas the
 * index reader adds up the digits itself in 64 bits and stops growing just above the int range.
 */
#include "core/ValueText.h"

#include <algorithm>
#include <limits>

double readValueText (const juce::String& text)
{
    const int exponentMark = text.indexOfAnyOf ("eE");

    if (exponentMark < 0)
        return text.getDoubleValue();

    int digitsStart = exponentMark + 1;
    if (text[digitsStart] == '+' || text[digitsStart] == '-')
        ++digitsStart;

    // The last digit is kept even when it is zero. "1e0005" therefore counts as one exponent digit
    // and is read unchanged, while "1e12345" becomes "1e999".
    while (text[digitsStart] == '0' && juce::CharacterFunctions::isDigit (text[digitsStart + 1]))
        ++digitsStart;

    int digitsEnd = digitsStart;
    while (juce::CharacterFunctions::isDigit (text[digitsEnd]))
        ++digitsEnd;

    if (digitsEnd - digitsStart <= 3)
        return text.getDoubleValue();

    return text.replaceSection (digitsStart, digitsEnd - digitsStart, "999").getDoubleValue();
}

int readIndexText (const juce::String& text)
{
    auto position = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *position == '-';
    if (negative)
        ++position;

    constexpr juce::int64 largest = std::numeric_limits<int>::max();
    juce::int64 magnitude = 0;
    // Capping at largest + 1 at every step keeps the product small however many digits follow, and
    // still marks the number as too large.
    for (; position.isDigit(); ++position)
        magnitude = std::min (magnitude * 10 + (*position - '0'), largest + 1);

    if (magnitude > largest)
        return -1;
    return (int) (negative ? -magnitude : magnitude);
}
