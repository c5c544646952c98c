/*
 * Checks the splash by painting it into an image and by handing it mouse events directly. The
 * pixel tests measure how far the red channel rises above the background, which tells the faint
 * moving pattern from the bright text. The text test records the drawn lines instead, so wording,
 * font and position can be compared. The click tests cover onDismiss: the splash reports a click
 * and leaves the closing to whoever set the callback.
 */
#include "editor/widgets/vnAboutSplash.h"

#include "editor/look/ScopedDefaultLookAndFeel.h"
#include "editor/look/Palette.h"

#include "painting_support.h"
#include "widget_test_support.h"

#include "ZarvelinVersion.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const juce::Colour background = Palette::darkBackground;

// How far a pixel's red channel lies above the background's: the pattern lifts it by at most
// 0x13, text in 0xffe7e7e7 by far more.
int lift (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getRed() - background.getRed(); }

// Starting from 0 means that pixels darker than the background never count, so a plain background
// and an image without pixels both give 0.
int brightestLift (const juce::Image& image)
{
    int brightest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            brightest = juce::jmax (brightest, lift (image, x, y));
    return brightest;
}

// The first test calls this twice on one splash and expects only the timer callbacks made in
// between to change the picture.
juce::Image paintSplash (vnAboutSplash& splash, int width, int height)
{
    splash.setBounds (0, 0, width, height);
    return painting_test::paintComponent (splash);
}

// On a 400 px high splash the pair at x = 5 has its ends at y1 = 200 + 40 sin (phase) and
// y2 = 200 + 80 sin (2 phase): both at 200 for phase 0; at 211.8 and 245.2 for phase 0.3.
TEST (vnAboutSplash, FirstFrameIsAtPhaseZeroAndTenTicksAdvanceItToPointThree)
{
    // Declared before the splash, so it is destroyed after it and the splash never outlives the
    // look it draws with.
    const ScopedDefaultLookAndFeel look;
    vnAboutSplash splash;
    EXPECT_TRUE (splash.isTimerRunning());
    EXPECT_EQ (splash.getTimerInterval(), 30);

    const auto first = paintSplash (splash, 200, 400);
    // The pattern lifts red by at most 0x13, which is 19, so a limit of 10 asks for about half of
    // that and leaves room for soft edges.
    EXPECT_GT (lift (first, 6, 201), 10) << "both dots at the centre";
    EXPECT_EQ (lift (first, 5, 230), 0);
    EXPECT_EQ (lift (first, 6, 213), 0);

    // Ten calls take the phase to 0.3, so one tick is worth 0.03: 200 + 40 * 0.2955 = 211.8 and
    // 200 + 80 * 0.5646 = 245.2. Calling the callback by hand keeps the phase independent of real
    // time.
    for (int tick = 0; tick < 10; ++tick)
        splash.timerCallback();

    const auto later = paintSplash (splash, 200, 400);
    EXPECT_EQ (lift (later, 6, 201), 0);
    EXPECT_GT (lift (later, 6, 213), 10) << "dot at y1 = 211.8";
    EXPECT_GT (lift (later, 6, 246), 10) << "dot at y2 = 245.2";
    EXPECT_GT (lift (later, 5, 230), 3) << "the line between them";
    // Rows 209 and 249 lie about 3 px above the upper end and 4 px below the lower one, so the
    // line has to stop at its dots.
    EXPECT_EQ (lift (later, 5, 209), 0);
    EXPECT_EQ (lift (later, 5, 249), 0);
}

TEST (vnAboutSplash, PatternNeedsMoreThanFivePixels)
{
    struct WidthCase
    {
        int width;
        bool hasLines;
    };
    // 5 and 6 sit on either side of the limit. All four widths are too narrow for text, so the
    // brightest pixel can only come from the pattern and must stay below 0x20.
    for (const auto c : { WidthCase { 1, false }, WidthCase { 5, false }, WidthCase { 6, true }, WidthCase { 15, true } })
    {
        vnAboutSplash splash;
        const auto image = paintSplash (splash, c.width, 40);
        EXPECT_EQ (image.getPixelAt (0, 0), background);
        EXPECT_EQ (brightestLift (image) > 10, c.hasLines) << "width " << c.width;
        EXPECT_LT (brightestLift (image), 0x20) << "width " << c.width;
    }
}

TEST (vnAboutSplash, TextNeedsMoreThanSixtyPixels)
{
    const ScopedDefaultLookAndFeel look;
    struct WidthCase
    {
        int width;
        bool hasText;
    };
    for (const auto c : { WidthCase { 30, false }, WidthCase { 60, false }, WidthCase { 120, true }, WidthCase { 500, true } })
    {
        vnAboutSplash splash;
        // 0x60 is 96, about five times the pattern's largest lift, so only text can exceed it.
        EXPECT_EQ (brightestLift (paintSplash (splash, c.width, 300)) > 0x60, c.hasText) << "width " << c.width;
    }
}

TEST (vnAboutSplash, ThirteenLinesAreCentredOneUnderTheOther)
{
    const ScopedDefaultLookAndFeel look;
    vnAboutSplash splash;
    splash.setBounds (0, 0, 500, 400);
    juce::Image image (juce::Image::ARGB, 500, 400, true, juce::SoftwareImageType());
    painting_test::RecordingContext context (image);
    painting_test::paintRecording (splash, context);

    // Line number (1 to 13) and text of every line that has one.
    const std::pair<int, juce::String> lines[] = {
        { 1, "GUI: The Zarvelin Oru team" },
        { 2, "DSP: The Zarvelin Oru team" },
        { 4, "History:" },
        { 5, "2008 - Zarvelin" },
        { 6, "2011 - Zarvelin Ekt" },
        { 7, "2017 - Zarvelin Oru" },
        { 10, "Copyright 2008-2026 Audio Vantorel, Inc. All rights reserved." },
        { 11, "support@audiovantorel.example  www.audiovantorel.example" },
        { 13, "Version " ZARVELIN_VERSION_TEXT },
    };

    const auto& texts = context.texts();
    ASSERT_EQ (texts.size(), std::size (lines));

    const juce::Font font (16.0f);
    const auto blockTop = (400.0f - 13.0f * font.getHeight()) / 2.0f;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const auto& [number, text] = lines[i];
        SCOPED_TRACE (text);
        EXPECT_EQ (texts[i].text, text.removeCharacters (" "));
        EXPECT_EQ (texts[i].fontHeight, 16.0f);
        EXPECT_EQ (texts[i].colour, Palette::lightText);
        // The width is measured with the spaces left in, since they move the glyphs even though
        // the recorded text lacks them.
        EXPECT_NEAR (texts[i].firstGlyph.x, (500.0f - font.getStringWidthFloat (text)) / 2.0f, 1.0f);
        EXPECT_NEAR (texts[i].firstGlyph.y, blockTop + (float) (number - 1) * font.getHeight() + font.getAscent(), 1.0f);
    }
}

TEST (vnAboutSplash, AClickCallsOnDismissAndLeavesTheSplashAlone)
{
    juce::Component editor;
    editor.setBounds (0, 0, 300, 200);
    auto splash = std::make_unique<vnAboutSplash>();
    editor.addAndMakeVisible (*splash);
    splash->setBounds (editor.getLocalBounds());

    int dismissals = 0;
    splash->onDismiss = [&] { ++dismissals; };

    // The centre and the corner both count, and the second click shows that the first one did not
    // close the splash.
    for (const auto position : { juce::Point<float> (150.0f, 100.0f), juce::Point<float> (0.0f, 0.0f) })
        splash->mouseDown (widget_test::mouseAt (*splash, position.x, position.y));

    EXPECT_EQ (dismissals, 2);
    EXPECT_EQ (splash->getParentComponent(), &editor);
    EXPECT_TRUE (splash->isVisible());
    EXPECT_TRUE (splash->isTimerRunning());
}

TEST (vnAboutSplash, OnDismissMayReleaseTheSplash)
{
    juce::Component editor;
    auto splash = std::make_unique<vnAboutSplash>();
    editor.addAndMakeVisible (*splash);
    int dismissals = 0;
    // The reset destroys the splash, including the onDismiss member this lambda was stored in,
    // while mouseDown is still running. The count is therefore raised first, and nothing captured
    // is touched afterwards.
    splash->onDismiss = [&] { ++dismissals; splash.reset(); };

    // The handler empties the unique_ptr during the call, so the raw pointer is taken beforehand.
    // It dangles once mouseDown returns.
    auto* const clicked = splash.get();
    clicked->mouseDown (widget_test::mouseAt (*clicked, 10.0f, 10.0f));

    EXPECT_EQ (dismissals, 1);
    EXPECT_EQ (splash, nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

TEST (vnAboutSplash, AClickWithoutHandlerLeavesTheSplashOpenAndRunning)
{
    juce::Component editor;
    vnAboutSplash splash;
    editor.addAndMakeVisible (splash);

    // Calling an empty std::function throws std::bad_function_call, so the splash has to check for
    // a handler before it calls one.
    EXPECT_NO_THROW (splash.mouseDown (widget_test::mouseAt (splash, 10.0f, 10.0f)));

    EXPECT_EQ (splash.getParentComponent(), &editor);
    EXPECT_TRUE (splash.isVisible());
    EXPECT_TRUE (splash.isTimerRunning());
}
} // namespace
