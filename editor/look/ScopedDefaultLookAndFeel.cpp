#include "editor/look/ScopedDefaultLookAndFeel.h"

// The shared instance, installed as the framework's default for as long as it exists.
class ScopedDefaultLookAndFeel::Installation
{
public:
    Installation()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        // Cached typefaces were resolved through the previous default.
        juce::Typeface::clearTypefaceCache();
    }

    ~Installation()
    {
        // A menu window keeps drawing with the look-and-feel it was opened with.
        juce::PopupMenu::dismissAllActiveMenus();

        if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
    }

    CustomLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (Installation)
};

ScopedDefaultLookAndFeel::ScopedDefaultLookAndFeel() = default;

ScopedDefaultLookAndFeel::~ScopedDefaultLookAndFeel() = default;

CustomLookAndFeel& ScopedDefaultLookAndFeel::getLookAndFeel() const noexcept
{
    return installation->lookAndFeel;
}
