// The framework's GUI side for the whole test binary: the thread running the tests is its
// message thread, and components can be built and painted into images without a display.
// Every test starts from, and must leave, the framework's own fonts and look-and-feel.

#include "editor/look/CustomLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// What every font and every text layout of the process depends on.
struct FontState
{
    const juce::LookAndFeel* defaultLookAndFeel = nullptr;
    juce::String sansSerif, serif, monospaced, fallbackName, fallbackStyle;
    float minimumHorizontalScale = 0.0f;

    static FontState now()
    {
        return { &juce::LookAndFeel::getDefaultLookAndFeel(),
                 juce::Font::getDefaultSansSerifFontName(),
                 juce::Font::getDefaultSerifFontName(),
                 juce::Font::getDefaultMonospacedFontName(),
                 juce::Font::getFallbackFontName(),
                 juce::Font::getFallbackFontStyle(),
                 juce::Font::getDefaultMinimumHorizontalScaleFactor() };
    }

    bool operator== (const FontState& other) const
    {
        return defaultLookAndFeel == other.defaultLookAndFeel && sansSerif == other.sansSerif
            && serif == other.serif && monospaced == other.monospaced && fallbackName == other.fallbackName
            && fallbackStyle == other.fallbackStyle && minimumHorizontalScale == other.minimumHorizontalScale;
    }
};

// The name of the typeface that a plain font would get from the typeface cache as the test left
// it, looked up through the plug-in's look-and-feel where the cache holds nothing for it. Any
// other name means that text was laid out through another look-and-feel, and the framework keeps
// such layouts (with their glyph advances) for later texts of the same font, even in later tests.
juce::String typefaceLeftForPlainFonts()
{
    const juce::Font plain;
    CustomLookAndFeel plugins;
    auto& previous = juce::LookAndFeel::getDefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (&plugins);
    const auto name = plain.getTypefacePtr()->getName();
    juce::LookAndFeel::setDefaultLookAndFeel (&previous);
    juce::Typeface::clearTypefaceCache();
    return name;
}

class FontStateGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        juce::Typeface::clearTypefaceCache();
        atStart = FontState::now();
    }

    void OnTestEnd (const ::testing::TestInfo& test) override
    {
        if (! (FontState::now() == atStart))
            fail (test, "left the default look-and-feel, a default font name or the fonts' narrowing changed");

        if (const auto name = typefaceLeftForPlainFonts(); name != "DINCond-Medium")
            fail (test, "laid out text in " + name.toStdString() + " through a look-and-feel other than the plug-in's");
    }

private:
    static void fail (const ::testing::TestInfo& test, const std::string& what)
    {
        ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " " << what;
    }

    FontState atStart;
};

class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        ::testing::UnitTest::GetInstance()->listeners().Append (new FontStateGuard);
    }

    void TearDown() override
    {
        juce::Typeface::clearTypefaceCache();
        gui.reset();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment (new GuiEnvironment);
} // namespace
