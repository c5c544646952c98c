#pragma once

#include "editor/look/CustomLookAndFeel.h"

// While at least one of these lives, the process's one shared CustomLookAndFeel is the framework's
// default look-and-feel. When the last one goes, open menus are dismissed and the framework's own
// default is put back before the shared instance is released.
class ScopedDefaultLookAndFeel
{
public:
    ScopedDefaultLookAndFeel();
    ~ScopedDefaultLookAndFeel();

    CustomLookAndFeel& getLookAndFeel() const noexcept;

private:
    class Installation;
    juce::SharedResourcePointer<Installation> installation;

    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLookAndFeel)
};
