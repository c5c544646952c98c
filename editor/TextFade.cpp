/*
 * Settles both ends first, so that only values strictly between 0 and 1 are scaled and rounded.
 */
#include "editor/TextFade.h"

#include "editor/look/Palette.h"

#include <cmath>

juce::Colour TextFade::colour (float fadeIn)
{
    // The negated comparison also catches NaN, which would otherwise reach the integer cast.
    if (! (fadeIn > 0.0f))
        return Palette::lightText.withAlpha ((juce::uint8) 0);
    if (fadeIn >= 1.0f)
        return Palette::lightText.withAlpha ((juce::uint8) 255);
    return Palette::lightText.withAlpha ((juce::uint8) std::nearbyint (fadeIn * 255.0f));
}
