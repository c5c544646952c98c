#include "core/ValueText.h"

double readValueText (const juce::String& text)
{
    const int exponentMark = text.indexOfAnyOf ("eE");

    if (exponentMark < 0)
        return text.getDoubleValue();

    int digitsStart = exponentMark + 1;
    if (text[digitsStart] == '+' || text[digitsStart] == '-')
        ++digitsStart;

    int digitsEnd = digitsStart;
    while (juce::CharacterFunctions::isDigit (text[digitsEnd]))
        ++digitsEnd;

    if (digitsEnd - digitsStart <= 3)
        return text.getDoubleValue();

    return text.replaceSection (digitsStart, digitsEnd - digitsStart, "999").getDoubleValue();
}
