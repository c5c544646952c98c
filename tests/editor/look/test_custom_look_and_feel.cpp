// CustomLookAndFeel: its colours, its one typeface for every font, the popup-menu font, and the
// knob and linear-slider drawing probed in images painted by the software renderer.

#include "editor/look/CustomLookAndFeel.h"

#include "editor/look/Palette.h"
#include "look_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using look_test::blended;
using colour_probe::colourNear;
using look_test::filledImage;

// The ids are raw numbers rather than enumerator names, so the test depends on the framework
// keeping its numbering. Each lookup goes through the look-and-feel alone, with no component
// involved.
TEST (CustomLookAndFeelColours, SetsTheTableOnTheFrameworksColourIds)
{
    struct Entry
    {
        int id;
        juce::uint32 colour;
    };

    // Expected values are full ARGB, so alpha is compared as well: dimText must keep its 0x64. The
    // cast in withAlpha is needed because a plain int converts equally well to the 8-bit and the
    // float overload and the call would be ambiguous.
    const Entry table[] = {
        { 0x1000700, Palette::darkBackground.getARGB() },
        { 0x1000900, Palette::accentRed.withAlpha ((juce::uint8) 0x80).getARGB() },
        { 0x1000600, Palette::lightText.getARGB() },
        { 0x1000800, Palette::lightText.getARGB() },
        { 0x1001800, Palette::darkBackground.getARGB() },
        { 0x1001810, Palette::dimText.getARGB() },
        { 0x1008301, Palette::accentRed.withAlpha ((juce::uint8) 0x80).getARGB() },
        { 0x1000400, Palette::dimText.getARGB() },
        { 0x1005700, Palette::darkBackground.getARGB() },
        { 0x1000200, Palette::darkBackground.getARGB() },
        { 0x1002800, Palette::darkBackground.getARGB() },
        { 0x1000100, Palette::darkBackground.getARGB() },
        { 0x1000281, Palette::lightText.getARGB() },
    };

    CustomLookAndFeel lookAndFeel;

    // The id is streamed in hex so that a failure prints it in the same form as the table.
    for (const auto& entry : table)
        EXPECT_EQ (lookAndFeel.findColour (entry.id).getARGB(), entry.colour) << std::hex << entry.id;
}

TEST (CustomLookAndFeelColours, LeavesEveryOtherColourAsTheBaseSetsIt)
{
    // Both objects are built fresh, so a difference can only come from what the CustomLookAndFeel
    // constructor sets on top of the V3 defaults.
    CustomLookAndFeel lookAndFeel;
    juce::LookAndFeel_V3 base;

    // The casts give the braced list a single element type; enumerators from different classes
    // would leave it undeducible.
    for (int id : { (int) juce::TextEditor::textColourId, (int) juce::Slider::thumbColourId,
                    (int) juce::Slider::rotarySliderFillColourId, (int) juce::TextButton::textColourOffId,
                    (int) juce::ListBox::outlineColourId, (int) juce::Label::backgroundColourId,
                    (int) juce::PopupMenu::headerTextColourId })
        EXPECT_EQ (lookAndFeel.findColour (id), base.findColour (id)) << std::hex << id;
}

// The fonts vary family, height and style, including a family that should not exist. Results are
// compared by pointer, so an equal but separately loaded typeface would fail.
TEST (CustomLookAndFeelFonts, EveryFontResolvesToTheOneMediumTypeface)
{
    CustomLookAndFeel lookAndFeel;

    juce::Font withName (juce::Font ("Arial", 13.0f, juce::Font::plain));
    juce::Font monospaced (juce::Font::getDefaultMonospacedFontName(), 30.0f, juce::Font::bold);
    juce::Font serif (juce::Font::getDefaultSerifFontName(), 8.0f, juce::Font::italic);
    juce::Font missing ("No Such Typeface", 50.0f, juce::Font::bold | juce::Font::italic);
    // This names the other embedded typeface, and even that request has to resolve to Medium.
    juce::Font black ("DINCond-Black", 16.0f, juce::Font::plain);
    juce::Font underlined (12.0f, juce::Font::underlined);

    // The pointer is kept for the whole test as the reference object. It is asserted before use
    // because the next check dereferences it.
    const auto typeface = lookAndFeel.getTypefaceForFont (juce::Font());
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "DINCond-Medium");

    for (const auto& font : { withName, monospaced, serif, missing, black, underlined, juce::Font (100.0f) })
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (font).get(), typeface.get()) << font.toString();
}

TEST (CustomLookAndFeelFonts, PopupMenuFontIsAPlainFontOfHeight24)
{
    CustomLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();

    EXPECT_EQ (font.getHeight(), 24.0f);
    EXPECT_EQ (font.getHorizontalScale(), 1.0f);
    EXPECT_EQ (font.getExtraKerningFactor(), 0.0f);
    EXPECT_EQ (font.getStyleFlags(), (int) juce::Font::plain);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (font)->getName(), "DINCond-Medium");
}

// A menu drawn through the framework's own menu drawing: items 1.3 x 24 high, the dark background,
// the translucent red highlight and light text in both.
TEST (CustomLookAndFeelFonts, PopupMenuItemsDrawInTheMenuColoursAtHeight24)
{
    CustomLookAndFeel lookAndFeel;
    int idealWidth = 0, idealHeight = 0;
    // Passing 0 as the standard item height leaves the height to the menu font: 24 x 1.3 = 31.2,
    // which rounds to 31. The drawing below relies on that figure for its two rows.
    lookAndFeel.getIdealPopupMenuItemSize ("MS20 LP", false, 0, idealWidth, idealHeight);
    EXPECT_EQ (idealHeight, 31);

    // The image is two items of 31 rows high. It starts white, so a pixel the menu background
    // failed to cover would not pass as the dark colour.
    auto image = filledImage (200, 62, juce::Colours::white);
    {
        // The inner scope destroys the Graphics before any pixel is read.
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 200, 62);
        // The five flags are separator, active, highlighted, ticked and has-submenu. The two items
        // differ only in the third, so the highlight is the one change of state between them.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 31 }, false, true, false, false, false, "MS20 LP", {}, nullptr, nullptr);
        lookAndFeel.drawPopupMenuItem (g, { 0, 31, 200, 31 }, false, true, true, false, false, "MS20 HP", {}, nullptr, nullptr);
    }

    const juce::Colour background = Palette::darkBackground;
    // The highlight has alpha 128 of 255, so the red channel moves from 41 towards 217 and ends
    // near 129.
    const auto highlighted = blended (background, Palette::accentRed.withAlpha ((juce::uint8) 0x80));
    // Column 180 lies to the right of the short item texts, and rows 15 and 46 are the middle rows
    // of the items at 0 to 30 and 31 to 61, so only the item's background is sampled.
    EXPECT_TRUE (colourNear (image.getPixelAt (180, 15), background, 1));
    EXPECT_TRUE (colourNear (image.getPixelAt (180, 46), highlighted, 1));

    // The brightest pixel of each item is a fully covered piece of its light text.
    for (int top : { 0, 31 })
    {
        // Antialiased glyph edges mix text with background and are darker than the text itself,
        // hence the search for a maximum. In the highlighted item the blended red, near 129, first
        // replaces the starting 42, and the text at 231 then replaces that.
        juce::Colour brightest = background;
        // The scan leaves out the two outermost rows at each end of the item, so it cannot pick up
        // a pixel of the neighbouring item.
        for (int y = top + 2; y < top + 29; ++y)
            for (int x = 2; x < 150; ++x)
                if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt (x, y);

        EXPECT_TRUE (colourNear (brightest, Palette::lightText, 3)) << top;
    }
}

// Knob drawing: a dark translucent body on a grey background, the faint track, the value arc in the
// outline colour and the pointer at 0.55 of the radius.
class RotarySliderDrawing : public ::testing::Test
{
protected:
    // Angles run clockwise from twelve o'clock, from 216 to 504 degrees. That is a sweep of 288
    // degrees, leaving a gap of 72 centred on the bottom.
    static constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

    // A mid grey lets both the darkening body and the lightening track show as distinct colours.
    const juce::Colour background { 0xff808080 };
    const juce::Colour fill = Palette::lightText;
    const juce::Colour outline = Palette::accentRed;

    // Colours set on the slider itself take precedence over those of a look-and-feel, so these
    // tests do not depend on the defaults. The framework builds a new fixture for each test, so no
    // colour change carries over.
    RotarySliderDrawing()
    {
        slider.setColour (juce::Slider::rotarySliderFillColourId, fill);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    }

    // Paints one knob on a fresh image. The bounds may be smaller than the 200 x 140 image, which
    // leaves untouched background around the knob to probe.
    juce::Image draw (juce::Rectangle<int> bounds, float position)
    {
        auto image = filledImage (200, 140, background);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                      position, startAngle, endAngle, slider);
        // An Image is a reference-counted handle, so what is returned shares the pixels just
        // painted.
        return image;
    }

    // The pixel at `radius` from the centre, at an angle clockwise from twelve o'clock.
    static juce::Colour at (const juce::Image& image, juce::Point<float> centre, float radius, float angle)
    {
        // A pixel covers the unit square from its own coordinate upwards, so floor picks the one
        // containing the point. With centre (100, 70), radius 42.5 and angle 2 pi, the point is at
        // height 27.5 and row 27 is read.
        const auto p = centre.getPointOnCircumference (radius, angle);
        return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    }

    // Black at alpha 64 over grey 128 gives about 96.
    juce::Colour body() const { return blended (background, juce::Colour (0x40000000)); }
    // The track is blended with the background, not the body, because it is probed where it lies
    // outside the body. Light text at alpha 26 over grey 128 gives about 138.
    juce::Colour track() const { return blended (background, fill.withAlpha ((juce::uint8) 0x1a)); }
    // The pointer lies on the body, so the blend is done twice: 128 darkens to about 96, then 231
    // at alpha 128 lifts it to about 164.
    juce::Colour pointer() const { return blended (body(), fill.withAlpha ((juce::uint8) 0x80)); }

    CustomLookAndFeel lookAndFeel;
    juce::Slider slider;
};

// A 100 x 100 knob at (50, 20): centre (100, 70), thickness 7.5, radius 50 - 7.5 = 42.5.
TEST_F (RotarySliderDrawing, AtPositionOneTheValueArcCoversTheWholeTrack)
{
    const auto image = draw ({ 50, 20, 100, 100 }, 1.0f);
    const juce::Point<float> centre (100.0f, 70.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // The outer probes stay 0.05 pi inside the two ends, away from the arc's antialiased edges.
    for (float angle : { 1.25f * pi, 1.6f * pi, 2.0f * pi, 2.4f * pi, 2.75f * pi })
        EXPECT_TRUE (colourNear (at (image, centre, 42.5f, angle), outline, 2)) << angle;

    // The gap at the bottom between the ends stays background.
    EXPECT_TRUE (colourNear (at (image, centre, 42.5f, pi), background, 2));
    // The pointer is probed on its own radius below; at the centre only the body may show.
    EXPECT_TRUE (colourNear (image.getPixelAt (100, 70), body(), 2));
    // The pointer at the end angle, on a 0.55 radius.
    EXPECT_TRUE (colourNear (at (image, centre, 0.55f * 42.5f, endAngle), pointer(), 3));
}

// The value angle runs from startAngle at position 0 to endAngle at position 1, so here the value
// arc has no length and the faint track is left uncovered.
TEST_F (RotarySliderDrawing, AtPositionZeroOnlyTheTrackAndThePointerAtTheStartShow)
{
    const auto image = draw ({ 50, 20, 100, 100 }, 0.0f);
    const juce::Point<float> centre (100.0f, 70.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // The first probe is 0.15 pi past the start, about 20 pixels along the arc, which keeps it
    // well clear of the start angle itself.
    for (float angle : { 1.35f * pi, 1.6f * pi, 2.0f * pi, 2.4f * pi, 2.75f * pi })
        EXPECT_TRUE (colourNear (at (image, centre, 42.5f, angle), track(), 2)) << angle;

    // The start angle is 216 degrees and the radius about 23.4, so the point is (86.3, 88.9), at
    // the lower left.
    EXPECT_TRUE (colourNear (at (image, centre, 0.55f * 42.5f, startAngle), pointer(), 3));
    // The pointer spans the value angle +-0.1 and no more.
    EXPECT_TRUE (colourNear (at (image, centre, 0.55f * 42.5f, startAngle + 0.35f), body(), 2));
    // At this radius 0.35 radians is about 8 pixels along the arc, against about 2 for the
    // pointer's half-span of 0.1, so both neighbours are clear of its soft edge.
    EXPECT_TRUE (colourNear (at (image, centre, 0.55f * 42.5f, startAngle - 0.35f), body(), 2));
}

// 160 x 100 at (20, 10): centre (100, 60), thickness 12, radius min (80, 50) - 12 = 38; the body
// is an ellipse with half-axes 0.65 x 78.4 = 50.96 and 0.65 x 48.4 = 31.46.
TEST_F (RotarySliderDrawing, NonSquareBoundsTakeTheRadiusFromTheShorterSide)
{
    const auto image = draw ({ 20, 10, 160, 100 }, 1.0f);
    const juce::Point<float> centre (100.0f, 60.0f);
    const auto pi = juce::MathConstants<float>::pi;

    // The three probes are the top, right and left of a circle of radius 38. All must hit the arc,
    // so it stays circular in a wide rectangle.
    EXPECT_TRUE (colourNear (at (image, centre, 38.0f, 2.0f * pi), outline, 2));
    EXPECT_TRUE (colourNear (at (image, centre, 38.0f, 2.5f * pi), outline, 2));
    EXPECT_TRUE (colourNear (at (image, centre, 38.0f, 1.5f * pi), outline, 2));
    // Radius 68 is 80 - 12, where the arc would pass if the radius came from the longer side.
    EXPECT_TRUE (colourNear (at (image, centre, 68.0f, 2.5f * pi), background, 2));
}

TEST_F (RotarySliderDrawing, NonSquareBoundsKeepTheBodysProportions)
{
    // Position 0 keeps the value arc off the track, so the probe at the top sees the track's own
    // colour.
    const auto image = draw ({ 20, 10, 160, 100 }, 0.0f);

    // Columns 148 and 52 are 48 from the centre: inside the half-width of 50.96 but beyond the
    // track band, so the body shows alone. A round body of radius 31.46 would not reach them.
    EXPECT_TRUE (colourNear (image.getPixelAt (148, 60), body(), 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (52, 60), body(), 2));
    // At 54 from the centre this is just past the body's half-width.
    EXPECT_TRUE (colourNear (image.getPixelAt (154, 60), background, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (100, 60), body(), 2));
    // Above the body, inside the track band (radius 32 to 44).
    EXPECT_TRUE (colourNear (image.getPixelAt (100, 22), track(), 2));
}

TEST_F (RotarySliderDrawing, UsesTheLookAndFeelsColoursWhenTheSliderHasNone)
{
    juce::Slider plain;
    // The override is made on the look-and-feel and blue differs from the fixture's red, so a pass
    // shows that the colour was found through the fallback.
    lookAndFeel.setColour (juce::Slider::rotarySliderOutlineColourId, Palette::blue);
    // A component looks up colours it does not have in its own look-and-feel, so the slider must
    // be attached before drawing.
    plain.setLookAndFeel (&lookAndFeel);

    auto image = filledImage (200, 140, background);
    {
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 50, 20, 100, 100, 1.0f, startAngle, endAngle, plain);
    }
    // The slider holds a reference without owning the look-and-feel, so it is detached while both
    // are still alive.
    plain.setLookAndFeel (nullptr);

    EXPECT_TRUE (colourNear (at (image, { 100.0f, 70.0f }, 42.5f, 2.0f * juce::MathConstants<float>::pi),
                             Palette::blue, 2));
}

// Linear slider at (10, 20), 40 x 100: centre (30, 70); the thumb line runs from the centre to
// (20 + 80) x 0.95 = 95 in its colour at full alpha.
TEST (LinearSliderDrawing, DrawsTheCrossAndTheThumbLine)
{
    const juce::Colour background (0xff000000);
    const juce::Colour line (0xff4b3c3c);
    CustomLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    // The thumb colour is given half alpha on purpose: the expected colour below is opaque, so the
    // drawing has to discard the alpha.
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0x8000ff00));

    auto image = filledImage (60, 140, background);
    {
        juce::Graphics g (image);
        lookAndFeel.drawLinearSlider (g, 10, 20, 40, 100, 80.0f, 20.0f, 120.0f, juce::Slider::LinearVertical, slider);
    }

    const juce::Colour thumb (0xff00ff00);
    // Rows 80 and 93 lie between the centre at 70 and the thumb's end at 95. Row 40 above and row
    // 98 beyond must show the cross line instead.
    EXPECT_TRUE (colourNear (image.getPixelAt (30, 80), thumb, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (30, 93), thumb, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (30, 40), line, 2));
    // Columns 29 and 30 both carry the full line colour, as a two-pixel line centred on x = 30
    // does, and column 32 is already outside it.
    EXPECT_TRUE (colourNear (image.getPixelAt (29, 40), line, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (30, 98), line, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (32, 40), background, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (30, 5), background, 2));
    // The one-pixel horizontal line straddles rows 69 and 70.
    EXPECT_FALSE (colourNear (image.getPixelAt (15, 70), background, 8));
    // The last two probes show that the horizontal line is thin and stops at the slider's right
    // edge, x = 50.
    EXPECT_TRUE (colourNear (image.getPixelAt (15, 60), background, 2));
    EXPECT_TRUE (colourNear (image.getPixelAt (55, 70), background, 2));
}

TEST (LinearSliderDrawing, BackgroundDrawsNothing)
{
    const juce::Colour background (0xff123456);
    CustomLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    auto image = filledImage (60, 60, background);
    {
        juce::Graphics g (image);
        lookAndFeel.drawLinearSliderBackground (g, 0, 0, 60, 60, 30.0f, 0.0f, 60.0f, juce::Slider::LinearHorizontal, slider);
    }

    // The comparison has no tolerance, so even a faint tint on one pixel fails.
    EXPECT_EQ (look_test::countPixelsNotEqualTo (image, background), 0);
}
} // namespace
