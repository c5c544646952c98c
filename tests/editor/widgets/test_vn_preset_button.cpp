/*
 * Paints the button into a transparent image and reads back pixels, or records the text it draws.
 * glyphMode selects the drawing: 0 and 1 are triangles, 2 is the button's text, 4 is the power
 * symbol, and the other values tested draw nothing. Most tests call paintButton directly and
 * choose the highlighted and down flags themselves; one goes through JUCE's own painting to check
 * which flags a button state produces. The image starts fully transparent, so an untouched pixel
 * is exactly 0 and any background would show up.
 */
#include "editor/widgets/vnPresetButton.h"

#include "editor/look/ScopedDefaultLookAndFeel.h"
#include "editor/look/Palette.h"

#include "painting_support.h"
#include "widget_test_support.h"

#include <gtest/gtest.h>

namespace
{
// The pixel positions in the triangle and power symbol tests are worked out for this size and have
// to move with it.
constexpr int side = 40;

// The bounds must be set before painting, because the glyph is fitted to them. The flags are
// passed straight through, so no mouse or button state takes part.
juce::Image paintButton (vnPresetButton& button, bool highlighted, bool down)
{
    button.setBounds (0, 0, side, side);
    juce::Image image (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    button.paintButton (g, highlighted, down);
    return image;
}

// Compares all four channels with 0, so even a faint trace of paint counts as drawn.
bool isEmpty (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getARGB() != 0)
                return false;
    return true;
}

// One pixel that must carry the full glyph colour and one that must stay transparent. With the tip
// at (0, 20) and a base along the whole right edge, column 35 is covered from y = 2.5 to 37.5:
// (35, 5) is inside and (35, 1) is not.
struct TriangleCase
{
    int mode;
    juce::Point<int> inside;
    juce::Point<int> outside;
};

// Mode 0 points left from (0, 20), mode 1 points right from (40, 20).
const TriangleCase triangles[] = {
    { 0, { 35, 5 }, { 5, 5 } },
    { 0, { 2, 20 }, { 35, 1 } },
    { 1, { 5, 5 }, { 35, 5 } },
    { 1, { 37, 20 }, { 5, 1 } },
};

TEST (vnPresetButton, TrianglesPointTheirWayWithoutBackground)
{
    for (const auto& c : triangles)
    {
        vnPresetButton button;
        button.glyphMode = c.mode;
        button.glyphColour = juce::Colour (0xff20c040);
        // Highlighted, because only then is the glyph opaque and the pixel equal to the colour
        // that was set.
        const auto image = paintButton (button, true, false);

        SCOPED_TRACE (juce::String ("mode ") + juce::String (c.mode));
        EXPECT_EQ (image.getPixelAt (c.inside.x, c.inside.y), juce::Colour (0xff20c040));
        EXPECT_EQ (image.getPixelAt (c.outside.x, c.outside.y).getARGB(), 0u);
    }
}

TEST (vnPresetButton, GlyphAlphaFollowsHighlightAndIgnoresDown)
{
    struct AlphaCase
    {
        bool highlighted, down;
        juce::uint8 alpha;
    };
    const AlphaCase cases[] = {
        { false, false, 0x80 },
        { true, false, 0xff },
        { true, true, 0xff },
        { false, true, 0x80 },
    };

    for (const int mode : { 0, 1 })
        for (const auto& c : cases)
        {
            vnPresetButton button;
            button.glyphMode = mode;
            button.glyphColour = juce::Colour (0x4010a0f0); // its own alpha is replaced
            // (30, 20) lies on the centre row, well inside both triangles, so soft edges cannot
            // alter its alpha.
            const auto pixel = paintButton (button, c.highlighted, c.down).getPixelAt (30, 20);

            EXPECT_EQ (pixel.getAlpha(), c.alpha) << "mode " << mode << ", highlighted " << c.highlighted << ", down " << c.down;
            // Both sides get the same alpha, so only red, green and blue are compared. The
            // tolerance of 2 covers the rounding of colours that are stored multiplied by their
            // alpha.
            EXPECT_TRUE (colour_probe::colourNear (pixel.withAlpha ((juce::uint8) 0x40), juce::Colour (0x4010a0f0), 2));
        }
}

TEST (vnPresetButton, HoldingTheButtonDownPaintsLikeHovering)
{
    // Here JUCE derives the flags from the button state. Its isOver() is true for every state
    // except normal, so a held button arrives as highlighted and is painted at full alpha.
    const auto paintInState = [] (juce::Button::ButtonState state)
    {
        vnPresetButton button;
        button.glyphMode = 1;
        button.setBounds (0, 0, side, side);
        button.setState (state);
        return painting_test::paintComponent (button).getPixelAt (10, 20);
    };

    EXPECT_EQ (paintInState (juce::Button::buttonNormal).getAlpha(), 0x80);
    EXPECT_EQ (paintInState (juce::Button::buttonOver).getAlpha(), 0xff);
    EXPECT_EQ (paintInState (juce::Button::buttonDown).getAlpha(), 0xff);
}

TEST (vnPresetButton, ModeThreeAndUnknownModesPaintNothing)
{
    for (const int mode : { 3, 5, -1, 1000 })
        for (const bool highlighted : { false, true })
        {
            vnPresetButton button;
            button.glyphMode = mode;
            // The text and the toggle state are set so that a mode wrongly falling through to the
            // text or the power symbol would leave pixels behind.
            button.setButtonText ("MULTIBAND");
            button.setToggleState (true, juce::dontSendNotification);
            EXPECT_TRUE (isEmpty (paintButton (button, highlighted, highlighted))) << "mode " << mode;
        }
}

TEST (vnPresetButton, PowerSymbolAlphaDependsOnToggleStateOnly)
{
    // Square 40 px: the bar runs from the centre up to y 9 on x 19..21, the arc (radius 11)
    // passes below the centre at y 31, and the gap around twelve o'clock stays empty.
    const juce::Colour stored (0xc0f0d020);

    for (const bool on : { false, true })
        for (const bool highlighted : { false, true })
        {
            vnPresetButton button;
            button.glyphMode = 4;
            button.glyphColour = stored;
            button.setToggleState (on, juce::dontSendNotification);
            const auto image = paintButton (button, highlighted, false);
            // Unlike the triangles, the lit symbol keeps the alpha of its colour, here 0xc0.
            // Switched off it drops to 0x40, and highlighting changes neither.
            const auto expected = on ? stored : stored.withAlpha ((juce::uint8) 0x40);

            SCOPED_TRACE (juce::String (on ? "on" : "off") + (highlighted ? ", highlighted" : ""));
            // The bar covers these two pixels completely, so the colour can be compared closely.
            // The arc may cover its pixels only in part, so the two checks after these ask for
            // just over half the alpha.
            EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (20, 14), expected, 2));
            EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (19, 12), expected, 2));
            EXPECT_GT (image.getPixelAt (20, 30).getAlpha(), expected.getAlpha() / 2);
            EXPECT_GT (image.getPixelAt (9, 20).getAlpha(), expected.getAlpha() / 2);
            // From the centre (20, 20) to the middle of this pixel is 4.5 px across and 10.5 px
            // up, a distance of about 11.4. It would lie on the ring if the ring were closed.
            EXPECT_EQ (image.getPixelAt (24, 9).getARGB(), 0u) << "the gap of the arc";
            EXPECT_EQ (image.getPixelAt (20, 20 + 5).getARGB(), 0u) << "inside the ring";
            EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0u) << "no background";
        }
}
// A null drawn text marks a case that is too wide for the button; there only the shortened form is
// checked.
struct TextCase
{
    const char* text;
    int width;
    const char* drawn; // spaces are not drawn
};

TEST (vnPresetButton, TextIsOneCentredLineEndingInAnEllipsisWhenTooWide)
{
    const ScopedDefaultLookAndFeel look;
    const TextCase cases[] = {
        { "00 - Clean Init", 200, "00-CleanInit" },
        { "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 80, nullptr },
        { "Factory Preset With A Very Long Name", 120, nullptr },
    };

    for (const auto& c : cases)
        for (const bool highlighted : { false, true })
        {
            SCOPED_TRACE (c.text);
            vnPresetButton button;
            button.glyphMode = 2;
            button.glyphColour = Palette::orange;
            button.setButtonText (c.text);
            button.setBounds (0, 0, c.width, 60);

            juce::Image image (juce::Image::ARGB, c.width, 60, true, juce::SoftwareImageType());
            painting_test::RecordingContext context (image);
            {
                // The Graphics object ends with this block, before the recorded texts are read.
                juce::Graphics g (context);
                button.paintButton (g, highlighted, false);
            }
            const auto& texts = context.texts();

            // This has to stop the test, because front() on an empty list is undefined.
            ASSERT_EQ (texts.size(), 1u) << "one line";
            const auto& drawn = texts.front();
            EXPECT_EQ (drawn.fontHeight, 16.0f);
            EXPECT_EQ (drawn.colour, highlighted ? Palette::orange : Palette::orange.withAlpha ((juce::uint8) 0x80));

            if (c.drawn != nullptr)
            {
                EXPECT_EQ (drawn.text, c.drawn);
                const auto width = juce::Font (16.0f).getStringWidthFloat (c.text);
                EXPECT_NEAR (drawn.firstGlyph.x, ((float) c.width - width) / 2.0f, 1.0f);
            }
            else
            {
                EXPECT_TRUE (drawn.text.endsWith ("...")) << drawn.text;
                // What is left without the three dots must be the beginning of the text. A
                // recorded "FactoryPre..." would pass, since "FactoryPresetWithAVeryLongName"
                // starts with "FactoryPre".
                EXPECT_TRUE (juce::String (c.text).removeCharacters (" ").startsWith (drawn.text.dropLastCharacters (3)));
                // A shortened line that was still too wide would begin left of the button when
                // centred.
                EXPECT_GE (drawn.firstGlyph.x, 0.0f);
            }
            EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0u) << "no background";
        }
}
} // namespace
