// The X window system's own declarations, to ask the server whether a window can be seen.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/WindowVisibility.h"

namespace
{
// Answers true on other platforms and whenever the query cannot be made, so that a failed query
// does not stop the painting.
bool isViewable (void* nativeWindow)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || nativeWindow == nullptr)
        return true;
    XWindowAttributes attributes {};
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) nativeWindow, &attributes) == 0)
        return true;
    // X reports IsViewable only if all ancestors are mapped too, so a host unmapping its own outer
    // window is noticed.
    return attributes.map_state == IsViewable;
   #else
    juce::ignoreUnused (nativeWindow);
    return true;
   #endif
}
} // namespace

bool WindowVisibility::isOnScreen (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return true;
    // The server is asked only when JUCE itself considers the component showing.
    return component.isShowing() && isViewable (peer->getNativeHandle());
}
