#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowVisibility
{
// False while the component's window is not on screen: the component or a parent hidden, or the
// window unmapped or inside an unmapped window, as when a host hides a plug-in window without
// closing it. A component in no window (painted into images only) counts as on screen.
bool isOnScreen (const juce::Component& component);
} // namespace WindowVisibility
