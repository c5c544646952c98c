#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours every window of the plug-in is drawn with. A shade at another alpha is one of these
// with its alpha byte replaced (`withAlpha`).
namespace Palette
{
inline const juce::Colour darkBackground { 0xff29292a };
inline const juce::Colour outerBackground { 0xff000000 };
// The title bar, the band boxes and the dialogs' buttons.
inline const juce::Colour panel { 0xff242424 };
// The browser's background and the text of a selected row.
inline const juce::Colour browserBackground { 0xff0a0a0a };
inline const juce::Colour lightText { 0xffe7e7e7 };
inline const juce::Colour dimText { 0x64e7e7e7 };
inline const juce::Colour accentRed { 0xffd90130 };
inline const juce::Colour orange { 0xffc75a16 };
inline const juce::Colour blue { 0xff49798f };
inline const juce::Colour amber { 0xffc4791f };
// A band the pointer is over in the crossover display.
inline const juce::Colour activeBand { 0xffff4500 };
inline const juce::Colour grey { 0xff555555 };

} // namespace Palette
