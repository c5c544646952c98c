/*
 * Turns a fade position into the light text colour with a matching 8-bit alpha.
 */
#include "editor/TextFade.h"

#include <cmath>

juce::Colour TextFade::colour (float fadeIn)
{
    const juce::Colour light (0xffe7e7e7);
    // Written as a negation so that NaN also ends here and never reaches the integer cast.
    if (! (fadeIn > 0.0f))
        return light.withAlpha ((juce::uint8) 0);
    if (fadeIn >= 1.0f)
        return light.withAlpha ((juce::uint8) 255);
    return light.withAlpha ((juce::uint8) std::nearbyint (fadeIn * 255.0f));
}
