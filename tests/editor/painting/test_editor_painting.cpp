// The editor's face painted with the software renderer: colours probed at known positions, and the
// texts drawn (font, colour, place) recorded from the renderer's glyph calls.

#include "colour_probes.h"
#include "editor_fixture.h"
#include "painting_support.h"

#include "ZarvelinVersion.h"

#include "editor/browser/PresetViewer.h"
#include "editor/look/Palette.h"
#include "editor/widgets/Krossover.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using colour_probe::colourNear;

using editor_test::EditorFixture;
using painting_test::DrawnText;
using painting_test::RecordingContext;

// The editor's own face, without its children.
juce::Image paintFace (ZarvelinOruAudioProcessorEditor& editor)
{
    // The image starts cleared to transparent and is of the software type, so its pixels can be
    // read back directly. Calling paint() on the editor rather than painting the component tree is
    // what leaves the children out.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

// The texts of one whole paint of the editor and its children.
std::vector<DrawnText> textsOfOnePaint (ZarvelinOruAudioProcessorEditor& editor)
{
    // The context draws into this image, so the image has to outlive it. The records are returned
    // by value and stay usable after both are gone.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    RecordingContext context (image);
    painting_test::paintRecording (editor, context);
    return context.texts();
}

// Returns whole, case-sensitive matches in drawing order. Blanks are stripped from the wanted text
// only, because the recorded texts hold none: "ENGINE MODE" is looked up as "ENGINEMODE". Callers
// check the number of matches before indexing, as the result may be empty.
std::vector<DrawnText> find (const std::vector<DrawnText>& texts, const juce::String& text)
{
    std::vector<DrawnText> found;
    for (const auto& drawn : texts)
        if (drawn.text == text.removeCharacters (" "))
            found.push_back (drawn);
    return found;
}

// Calls the timer callback by hand, so no message loop has to run. Twenty ticks are the fewest
// that complete the fade: after 19 the alpha is still 242, after 20 it is 255.
void fadeInFully (ZarvelinOruAudioProcessorEditor& editor)
{
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();
}

// Probes with opposite `equal` on neighbouring pixels pin an edge. Row 41 of the title bar must be
// panel colour and row 42 must not, so the bar is exactly 42 pixels high, 6 units of 7.
struct Probe
{
    const char* what;
    int x, y;
    juce::uint32 colour;
    bool equal; // false: the pixel must differ from the colour
};

// At 700 x 600 (unit 7, centre line 350).
const Probe faceProbes[] = {
    { "gradient centre (c, 18u)", 350, 126, Palette::darkBackground.getARGB(), true },
    { "gradient end (0, h)", 0, 599, 0xff000000, true },
    { "title bar, top left", 2, 1, Palette::panel.getARGB(), true },
    { "title bar, last row", 2, 41, Palette::panel.getARGB(), true },
    { "title bar, between the texts", 460, 41, Palette::panel.getARGB(), true },
    { "title bar, top right", 699, 1, Palette::panel.getARGB(), true },
    { "below the title bar", 2, 42, Palette::panel.getARGB(), false },
    { "LOW box, left outline", 14, 400, Palette::panel.getARGB(), true },
    { "LOW box, left outline inner pixel", 15, 400, Palette::panel.getARGB(), true },
    { "LOW box, inside the outline", 16, 560, Palette::panel.getARGB(), false },
    { "LOW box, right outline", 146, 560, Palette::panel.getARGB(), true },
    { "LOW box, right of it", 147, 560, Palette::panel.getARGB(), false },
    { "LOW box, bottom outline", 80, 566, Palette::panel.getARGB(), true },
    { "LOW box, below it", 80, 567, Palette::panel.getARGB(), false },
    { "LOW header, first row", 120, 224, Palette::panel.getARGB(), true },
    { "LOW header, last row", 120, 258, Palette::panel.getARGB(), true },
    { "LOW header, row below it", 120, 259, Palette::panel.getARGB(), false },
    { "MID header", 260, 240, Palette::panel.getARGB(), true },
    { "HIGH header", 400, 240, Palette::panel.getARGB(), true },
    { "divider between LOW knob rows", 100, 287, Palette::darkBackground.getARGB(), true },
    { "divider at 21u right of the centre", 440, 147, Palette::darkBackground.getARGB(), true },
};

TEST (EditorPaintingTest, FaceAt700x600HasItsColoursInPlace)
{
    EditorFixture fixture;
    const auto face = paintFace (*fixture.editor);

    // EXPECT rather than ASSERT, so one run reports each misplaced colour with its label. Equal
    // probes allow a difference of 1 for rounding, while the others compare the full ARGB value
    // exactly.
    for (const auto& probe : faceProbes)
    {
        const auto actual = face.getPixelAt (probe.x, probe.y);
        if (probe.equal)
            EXPECT_TRUE (colourNear (actual, juce::Colour (probe.colour), 1)) << probe.what;
        else
            EXPECT_NE (actual.getARGB(), probe.colour) << probe.what;
    }
}

TEST (EditorPaintingTest, BackgroundIsRadialBetweenItsEnds)
{
    EditorFixture fixture;
    const auto face = paintFace (*fixture.editor);

    // Darker with distance from (350, 126), the same at equal distances.
    const auto near = face.getPixelAt (350, 200).getRed();
    // 274 pixels below the gradient's centre, against 74 for the nearer reading, both on the
    // centre line.
    const auto further = face.getPixelAt (350, 400).getRed();
    EXPECT_GT (0x29, near);
    EXPECT_GT (near, further);
    // Both points lie 100 pixels to the side and 274 below the centre, about 292 pixels away, so a
    // radial gradient gives them the same colour. A gradient with its centre off the middle would
    // not.
    EXPECT_TRUE (colourNear (face.getPixelAt (250, 400), face.getPixelAt (450, 400), 1));
}

// The gradient follows the window to its new size: centre (c, 18u), end (0, h).
TEST (EditorPaintingTest, BackgroundFollowsAResize)
{
    EditorFixture fixture;
    // Painting once at the first size matters: anything paint() kept from that size would show up
    // in the second face.
    paintFace (*fixture.editor);
    fixture.editor->setSize (350, 300);
    const auto face = paintFace (*fixture.editor);

    // At 350 x 300 the unit is 3.5, which puts the gradient's centre at (175, 63). The title bar's
    // 6 units become 21 pixels, so row 20 is the last in panel colour and row 21 is already
    // background.
    EXPECT_TRUE (colourNear (face.getPixelAt (175, 63), Palette::darkBackground, 1));
    EXPECT_TRUE (colourNear (face.getPixelAt (0, 299), juce::Colour (0xff000000), 1));
    EXPECT_TRUE (colourNear (face.getPixelAt (2, 20), Palette::panel, 1));
    EXPECT_FALSE (colourNear (face.getPixelAt (2, 21), Palette::panel, 1));
}

struct DisplayBoundsCase
{
    int width, height;
    juce::Rectangle<int> bounds;
};

class CrossoverPlacement : public ::testing::TestWithParam<DisplayBoundsCase>
{
};

TEST_P (CrossoverPlacement, PaintPlacesTheDisplayTopLeft)
{
    // For 701 x 601 the width limits the unit to 7.01 and the centre line is 350, so x is 350 -
    // 336.48 = 13.52, cut to 13, one less than at 700 x 600. Rounding instead of truncating would
    // give 14 here.
    const auto& c = GetParam();
    EditorFixture fixture (c.width, c.height);
    // The bounds are read only after this paint, because it is paint() that has to put the display
    // in place.
    paintFace (*fixture.editor);
    EXPECT_EQ (fixture.editor->crossoverDisplay->getBounds(), c.bounds);
}

// (c - 48u, 8u, 59u, 22u), each truncated.
INSTANTIATE_TEST_SUITE_P (Sizes, CrossoverPlacement,
                          ::testing::Values (DisplayBoundsCase { 700, 600, { 14, 56, 413, 154 } },
                                             DisplayBoundsCase { 350, 300, { 7, 28, 206, 77 } },
                                             DisplayBoundsCase { 701, 601, { 13, 56, 413, 154 } },
                                             DisplayBoundsCase { 2100, 1800, { 42, 168, 1239, 462 } }));

struct ActiveBandsCase
{
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // among the cases and hold only letters, digits or underscores.
    const char* name;
    bool lowOn, midOn, highOn;
};

class CrossoverBandColour : public ::testing::TestWithParam<ActiveBandsCase>
{
};

// Inside each band shape, below its top: the band colour at alpha 0x33 over the display's fill.
TEST_P (CrossoverBandColour, SwitchedOffBandIsGrey)
{
    const auto& c = GetParam();
    EditorFixture fixture;
    // The switches are set before the only paint, and all three bands are probed in each case.
    // Switching one band off must therefore grey that band and leave the other two as they were.
    fixture.processor.setParameter (23, c.lowOn ? 1.0f : 0.0f);
    fixture.processor.setParameter (24, c.midOn ? 1.0f : 0.0f);
    fixture.processor.setParameter (25, c.highOn ? 1.0f : 0.0f);
    const auto image = fixture.paint();

    const auto fill = Palette::darkBackground;
    // Alpha 0x33 is 51 of 255, a fifth, so the expected pixel is four fifths fill and one fifth
    // band colour.
    const auto expected = [fill] (bool on)
    { return fill.overlaidWith ((on ? Palette::activeBand : Palette::grey).withAlpha ((juce::uint8) 0x33)); };
    // The display's top left corner is at (14, 56) for this window size, so the probes sit 120
    // pixels down in it and 20, 240 and 380 pixels across.
    EXPECT_TRUE (colourNear (image.getPixelAt (34, 176), expected (c.lowOn), 1)) << "LOW";
    EXPECT_TRUE (colourNear (image.getPixelAt (254, 176), expected (c.midOn), 1)) << "MID";
    EXPECT_TRUE (colourNear (image.getPixelAt (394, 176), expected (c.highOn), 1)) << "HIGH";
}

INSTANTIATE_TEST_SUITE_P (Bands, CrossoverBandColour,
                          ::testing::Values (ActiveBandsCase { "AllOn", true, true, true },
                                             ActiveBandsCase { "LowOff", false, true, true },
                                             ActiveBandsCase { "MidOff", true, false, true },
                                             ActiveBandsCase { "HighOff", true, true, false },
                                             ActiveBandsCase { "AllOff", false, false, false }),
                          [] (const auto& info) { return std::string (info.param.name); });

// Rows of a column painted exactly in the given colour, above the meter captions.
int rowsInColour (const juce::Image& image, int x, juce::Colour colour)
{
    // Only exact matches count, so pixels blended at a meter's edges are left out. The scan stops
    // at 18 units of 7, row 126, which ties this helper to the 700 x 600 window.
    int rows = 0;
    for (int y = 0; y < 18 * 7; ++y)
        rows += image.getPixelAt (x, y) == colour ? 1 : 0;
    return rows;
}

// A loud 60 Hz sine on the left channel only: the LOW band, input left and output left meters go to
// full scale (8u plus the caps' u), the others stay at their start point.
TEST (EditorPaintingTest, MetersShowTheProcessorsReadingsByMeaning)
{
    EditorFixture fixture;
    auto& processor = fixture.processor;
    // The processor has to be prepared with the rate and block size used below before it is given
    // any block.
    processor.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // The sample counter n runs on across the blocks, which keeps the sine free of phase jumps.
    // Forty blocks of 512 samples are about 0.46 seconds.
    for (int block = 0, n = 0; block < 40; ++block)
    {
        // processBlock() writes its output into the same buffer. Without clearing, the right
        // channel would feed the previous block's output back in and its input would no longer be
        // silent.
        buffer.clear();
        for (int i = 0; i < 512; ++i, ++n)
            buffer.setSample (0, i, 1.7f * (float) std::sin (juce::MathConstants<double>::twoPi * 60.0 * n / 44100.0));
        processor.processBlock (buffer, midi);
    }

    const auto image = fixture.paint();

    const juce::Colour blue = Palette::blue, orange = Palette::orange;
    struct Meter
    {
        const char* name;
        int x;
        juce::Colour colour;
        bool full;
    };
    // The columns are whole units from the centre line at 350: 20 and 22 for the inputs, 26, 29
    // and 32 for the bands, 40 and 42 for the outputs. LOW, for example, is 350 + 26 * 7 = 532.
    const Meter meters[] = { { "input left", 490, blue, true },   { "input right", 504, blue, false },
                             { "LOW", 532, orange, true },        { "MID", 553, orange, false },
                             { "HIGH", 574, orange, false },      { "output left", 630, blue, true },
                             { "output right", 644, blue, false } };
    for (const auto& meter : meters)
    {
        // A full meter is 9 units or 63 pixels long, of which 59 rows, give or take one, are
        // expected to match its colour exactly. An idle one may show at most 8.
        const int rows = rowsInColour (image, meter.x, meter.colour);
        if (meter.full)
            EXPECT_NEAR (rows, 59, 1) << meter.name;
        else
            EXPECT_LE (rows, 8) << meter.name;
    }
    // Exactly 1.0 although the input peaks at 1.7, so the held level stops at full scale.
    EXPECT_EQ (fixture.editor->meterLevels[0], 1.0f);
    EXPECT_LT (fixture.editor->meterLevels[2], 0.1f);
}

// Pixels that differ between two paints, as rectangles they must all lie in.
bool allDifferencesInside (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& allowed,
                           const std::vector<juce::Rectangle<int>>& mustChange)
{
    // True only if each differing pixel lies in `allowed` and each `mustChange` rectangle holds at
    // least one of them. With `mustChange` empty only the first condition counts. Both images need
    // the same size, as the loops run over the bounds of `a`.
    std::vector<bool> changed (mustChange.size(), false);
    bool inside = true;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                inside = inside && allowed.containsPoint ({ x, y });
                for (size_t i = 0; i < mustChange.size(); ++i)
                    changed[i] = changed[i] || mustChange[i].contains (x, y);
            }
    return inside && std::all_of (changed.begin(), changed.end(), [] (bool c) { return c; });
}

TEST (EditorPaintingTest, BandLabelsNameBandsOrSeriesStages)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    // The labels fade in, so without this their colour would not equal the opaque text colour
    // compared below. It also keeps the fade from adding differences between the two modes.
    fadeInFully (editor);

    const auto multibandTexts = textsOfOnePaint (editor);
    const auto multiband = fixture.paint();
    // Parameter 26 is the engine mode, and 1 selects the series mode. Nothing else is changed
    // between the two pairs of paints, so each difference found comes from this switch.
    fixture.processor.setParameter (26, 1.0f);
    const auto seriesTexts = textsOfOnePaint (editor);
    const auto series = fixture.paint();

    const char* const bandNames[] = { "LOW", "MID", "HIGH" };
    const char* const stageNames[] = { "ONE", "TWO", "THREE" };
    for (int b = 0; b < 3; ++b)
    {
        // LOW starts 46 units left of the centre line, 350 - 322 = 28, and each further band is 20
        // units or 140 pixels to the right.
        const float x = 28.0f + 140.0f * (float) b;
        // The tuples carry pointers, so the recorded texts are not copied for each band. Each mode
        // is checked both for its own label and for the absence of the other mode's.
        for (const auto& [texts, shown, hidden] : { std::make_tuple (&multibandTexts, bandNames[b], stageNames[b]),
                                                    std::make_tuple (&seriesTexts, stageNames[b], bandNames[b]) })
        {
            const auto found = find (*texts, shown);
            // Stops the test here, because the lines below index the first match.
            ASSERT_EQ (found.size(), 1u) << shown;
            EXPECT_FLOAT_EQ (found[0].firstGlyph.x, x) << shown;
            EXPECT_FLOAT_EQ (found[0].fontHeight, 17.5f) << shown;
            EXPECT_EQ (found[0].colour, Palette::lightText) << shown;
            EXPECT_TRUE (find (*texts, hidden).empty()) << hidden;
        }
    }

    // Only the three labels and the ENGINE MODE value change.
    juce::RectangleList<int> allowed;
    // Each label area is the 35 rows of the band's header, 224 to 258, and 15 units wide. These
    // rectangles are passed twice: as places that may change and as places that must.
    std::vector<juce::Rectangle<int>> labels;
    for (int b = 0; b < 3; ++b)
        labels.push_back ({ 28 + 140 * b, 224, 105, 35 });
    for (const auto& label : labels)
        allowed.add (label);
    // The mode's value may change but is not among the rectangles that must. It starts 12 units
    // right of the centre line and 33 units down.
    allowed.add ({ 434, 231, 119, 42 });
    EXPECT_TRUE (allDifferencesInside (multiband, series, allowed, labels));
}

TEST (EditorPaintingTest, PresetNameIsOrangeWhileTheBrowserIsOpen)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    const auto name = fixture.processor.currentPresetName;
    // Records a fresh paint of the face on each call, so it sees the current state. No match, or
    // more than one, yields a fully transparent colour, which makes the comparisons below fail
    // instead of indexing a missing entry.
    const auto colourOfName = [&editor, &name] {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        RecordingContext context (image);
        juce::Graphics g (context);
        editor.paint (g);
        const auto found = context.find (name);
        return found.size() == 1 ? found[0].colour : juce::Colours::transparentBlack;
    };
    // Counts exact orange in the rendered pixels over the name's button, which shows that the
    // recorded colour also reaches the image.
    const auto orangePixelsInName = [&editor] {
        const auto face = paintFace (editor);
        int count = 0;
        const auto box = editor.presetNameButton.getBounds();
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                count += face.getPixelAt (x, y) == Palette::orange ? 1 : 0;
        return count;
    };

    ASSERT_TRUE (name.isNotEmpty());
    EXPECT_EQ (colourOfName(), Palette::lightText);
    // The zero count makes the later one meaningful: the orange found once the browser is open
    // cannot have been there before.
    EXPECT_EQ (orangePixelsInName(), 0);

    // Calls the click handler directly, without a mouse event. The same call toggles the browser,
    // so the second one further down closes it again.
    editor.buttonClicked (&editor.presetNameButton);
    ASSERT_TRUE (editor.presetViewer->isVisible());
    EXPECT_EQ (colourOfName(), Palette::orange);
    EXPECT_GT (orangePixelsInName(), 20);

    editor.buttonClicked (&editor.presetNameButton);
    ASSERT_FALSE (editor.presetViewer->isVisible());
    EXPECT_EQ (colourOfName(), Palette::lightText);
}

// The heights are multiples of the unit 7: 35 is 5 units, 17.5 is 2.5, 14 is 2 and 10.5 is 1.5.
// The height also selects the match, since some texts are drawn in two sizes.
struct TextCase
{
    const char* text;
    juce::uint32 colour; // 0: the text fades in
    float fontHeight;
    const char* typeface;
};

// At 700 x 600 (unit 7). Values are looked up from the processor by parameter index.
const TextCase titleAndCaptions[] = {
    { "ZARVELIN", Palette::lightText.getARGB(), 35.0f, "DINCond-Medium" },
    { "ORU", Palette::accentRed.getARGB(), 35.0f, "DINCond-Medium" },
    { "AUDIO", Palette::lightText.getARGB(), 21.35f, "DINCond-Black" },
    { "VANTOREL", Palette::lightText.getARGB(), 21.0f, "DINCond-Medium" },
    { "VERSION " ZARVELIN_VERSION_TEXT, Palette::dimText.getARGB(), 10.5f, "DINCond-Medium" },
    { "INPUT", Palette::dimText.getARGB(), 10.5f, "DINCond-Medium" },
    { "ENGINES", Palette::dimText.getARGB(), 10.5f, "DINCond-Medium" },
    { "KOMP", Palette::dimText.getARGB(), 10.5f, "DINCond-Medium" },
    { "OUTPUT", Palette::dimText.getARGB(), 10.5f, "DINCond-Medium" },
    { "LOW", 0, 17.5f, "DINCond-Medium" },
    { "MID", 0, 17.5f, "DINCond-Medium" },
    { "HIGH", 0, 17.5f, "DINCond-Medium" },
    { "ENGINE MODE", 0, 14.0f, "DINCond-Medium" },
    { "FILTER MODE", 0, 14.0f, "DINCond-Medium" },
    { "FEEDBACK", 0, 17.5f, "DINCond-Medium" },
};

struct ValueCase
{
    int parameter;
    juce::uint32 valueColour;
};

const ValueCase knobValues[] = {
    { 3, Palette::orange.getARGB() },
    { 7, Palette::orange.getARGB() },
    { 11, Palette::orange.getARGB() },
    { 14, Palette::blue.getARGB() },
    { 15, Palette::blue.getARGB() },
    { 16, Palette::blue.getARGB() },
    { 20, Palette::blue.getARGB() },
    { 17, Palette::amber.getARGB() },
    { 18, Palette::amber.getARGB() },
    { 19, Palette::amber.getARGB() },
    { 12, Palette::accentRed.getARGB() },
    { 13, Palette::accentRed.getARGB() },
    { 26, Palette::accentRed.getARGB() },
    { 30, Palette::accentRed.getARGB() },
};

// Knob names and values are told apart by their font: names 2u, values 4u.
std::vector<DrawnText> withHeight (const std::vector<DrawnText>& texts, float height)
{
    // Compared with a small tolerance, since the heights are float products of the unit. At unit 7
    // names are 14 high and values 28, far enough apart never to be confused.
    std::vector<DrawnText> found;
    for (const auto& t : texts)
        if (std::abs (t.fontHeight - height) < 0.001f)
            found.push_back (t);
    return found;
}

class FadeIn : public ::testing::TestWithParam<int>
{
};

// After `ticks` timer ticks the fading texts have alpha 0, 13, 26, ... 255; everything else is drawn at
// its full colour from the first frame.
TEST_P (FadeIn, CaptionsFadeWhileTitleValuesAndPresetNameShowAtOnce)
{
    const int ticks = GetParam();
    // Each tick adds a twentieth of 255, rounded: 12.75 gives 13, 25.5 gives 26, 63.75 gives 64,
    // and tick 19 gives 242.
    const juce::uint8 fadeAlpha[] = { 0, 13, 26, 38, 51, 64 };
    // Covers just the tick counts listed for this suite. A count from 6 to 18 would need its own
    // value here, as it would otherwise be taken for 255.
    const juce::uint8 alpha = ticks < 6 ? fadeAlpha[ticks] : ticks == 19 ? 242 : 255;
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& processor = fixture.processor;
    // FUZZ, WARP and TUBE CLIP, engines whose knobs all have captions.
    processor.setParameter (27, 1.0f / 13.0f);
    // Engines are set as thirteenths of the parameter's 0 to 1 range: 1 for FUZZ, 5 for WARP and
    // 12 for TUBE CLIP.
    processor.setParameter (28, 5.0f / 13.0f);
    processor.setParameter (29, 12.0f / 13.0f);
    for (int tick = 0; tick < ticks; ++tick)
        editor.timerCallback();
    // At 0 ticks the fading texts must still be drawn, with alpha 0, because the checks below
    // expect to find them in the records.
    const auto texts = textsOfOnePaint (editor);
    const auto fade = Palette::lightText.withAlpha (alpha);

    for (const auto& c : titleAndCaptions)
    {
        // "INPUT" and "OUTPUT" are also knob names, in another font size.
        const auto found = withHeight (find (texts, c.text), c.fontHeight);
        ASSERT_EQ (found.size(), 1u) << c.text;
        EXPECT_EQ (found[0].colour, c.colour == 0 ? fade : juce::Colour (c.colour)) << c.text;
        EXPECT_NEAR (found[0].fontHeight, c.fontHeight, 0.001f) << c.text;
        EXPECT_EQ (found[0].typefaceName, c.typeface) << c.text;
    }

    const auto names = withHeight (texts, 14.0f);
    const auto values = withHeight (texts, 28.0f);
    for (const auto& v : knobValues)
    {
        const auto value = processor.getParameterText (v.parameter).removeCharacters (" ");
        // Text and colour must belong to the same drawn item. Any match will do, since several
        // knobs may show the same value.
        const bool valueDrawn = std::any_of (values.begin(), values.end(), [&] (const DrawnText& t) {
            return t.text == value && t.colour == juce::Colour (v.valueColour);
        });
        EXPECT_TRUE (valueDrawn) << "value of " << v.parameter << ": " << value;
        // These two are checked by value only. The caption of 26, ENGINE MODE, is already in
        // titleAndCaptions.
        if (v.parameter == 26 || v.parameter == 30)
            continue;
        const auto name = processor.getParameterName (v.parameter).removeCharacters (" ");
        const bool nameFades = std::any_of (names.begin(), names.end(),
                                            [&] (const DrawnText& t) { return t.text == name && t.colour == fade; });
        EXPECT_TRUE (nameFades) << "name of " << v.parameter << ": " << name;
    }

    for (int band = 0; band < 3; ++band)
    {
        const auto engine = find (texts, processor.getParameterText (27 + band));
        ASSERT_FALSE (engine.empty()) << "engine name of band " << band;
        EXPECT_EQ (engine[0].colour, Palette::accentRed);
        for (int knob = 0; knob < 3; ++knob)
        {
            // Captions are numbered in steps of four per band, with the first three read here:
            // knob 1 of band 2 is number 9.
            const auto caption = processor.getEngineKnobCaption (4 * band + knob).removeCharacters (" ");
            // The caption rows lie 70 pixels apart, at about 304.5, 374.5 and 444.5. A tolerance
            // of 25 is under half that distance, so a caption in a neighbouring row cannot pass
            // for this one.
            const bool captionFades = std::any_of (names.begin(), names.end(), [&] (const DrawnText& t) {
                return t.text == caption && t.colour == fade && std::abs (t.firstGlyph.y - (304.5f + 70.0f * knob)) < 25.0f;
            });
            EXPECT_TRUE (captionFades) << "caption " << knob << " of band " << band << ": " << caption;
        }
    }

    const auto preset = find (texts, processor.currentPresetName);
    ASSERT_EQ (preset.size(), 1u);
    EXPECT_EQ (preset[0].colour, Palette::lightText);
    EXPECT_NEAR (preset[0].fontHeight, 17.5f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P (Ticks, FadeIn, ::testing::Values (0, 1, 2, 3, 4, 5, 19, 20, 40));

struct Placement
{
    const char* text;
    float x;
};

class TextPlacement : public ::testing::TestWithParam<std::pair<int, int>>
{
};

// In units from the centre line c: "ZARVELIN" and the version start at c - 48u, "FEEDBACK" at c + 40u on
// the baseline 45u. The title's words keep their order, do not overlap and stay in the window; no
// value disappears under the crossover display.
TEST_P (TextPlacement, TextsStartInTheirPlacesWithoutOverlapping)
{
    const auto [width, height] = GetParam();
    EditorFixture fixture (width, height);
    auto& editor = *fixture.editor;
    const auto texts = textsOfOnePaint (editor);
    // Unit and centre line are taken from the editor, so the same expectations hold at each size.
    const float u = editor.unit;
    const float c = (float) editor.centreX;
    // A lambda that returns a value cannot use ASSERT, so a missing text is reported by EXPECT and
    // an empty DrawnText is returned in place of an out-of-range read.
    const auto one = [&texts] (const char* text) {
        const auto found = find (texts, text);
        EXPECT_EQ (found.size(), 1u) << text;
        return found.empty() ? DrawnText {} : found[0];
    };

    EXPECT_NEAR (one ("ZARVELIN").firstGlyph.x, c - 48.0f * u, 0.01f);
    EXPECT_NEAR (one ("VERSION " ZARVELIN_VERSION_TEXT).firstGlyph.x, c - 48.0f * u, 0.01f);
    // FEEDBACK starts on a whole pixel while the title keeps its fraction. At 701 x 601, 350 + 40
    // * 7.01 = 630.4 becomes 630, but ZARVELIN starts at 13.52.
    EXPECT_NEAR (one ("FEEDBACK").firstGlyph.x, (float) (int) (c + 40.0f * u), 0.01f);
    EXPECT_FLOAT_EQ (one ("FEEDBACK").firstGlyph.y, (float) (int) (45.0f * u));
    EXPECT_GT (one ("VERSION " ZARVELIN_VERSION_TEXT).inked.getY(), (float) height - 3.0f * u);

    const char* const titleOrder[] = { "ZARVELIN", "ORU", "AUDIO", "VANTOREL" };
    // Compares the inked areas of neighbouring words, so it catches both a swapped order and
    // touching glyphs.
    for (int i = 1; i < 4; ++i)
        EXPECT_LT (one (titleOrder[i - 1]).inked.getRight(), one (titleOrder[i]).inked.getX()) << titleOrder[i];
    EXPECT_LE (one ("VANTOREL").inked.getRight(), (float) width);

    // Read after the paint above, which is what places the display.
    const auto display = editor.crossoverDisplay->getBounds().toFloat();
    const auto frequency = editor.processor.getParameterText (12);
    EXPECT_GE (one (frequency.toRawUTF8()).inked.getX(), display.getRight()) << frequency;
}

INSTANTIATE_TEST_SUITE_P (Sizes, TextPlacement,
                          ::testing::Values (std::make_pair (350, 300), std::make_pair (700, 600),
                                             std::make_pair (701, 601), std::make_pair (2100, 1800)));

TEST (EditorPaintingTest, GripDotsLieOverTheCorner)
{
    EditorFixture fixture;
    // The face alone is the reference: what the whole paint adds to it at these pixels must be the
    // dots and nothing else.
    const auto face = paintFace (*fixture.editor);
    const auto whole = fixture.paint();
    const auto dot = Palette::lightText.withAlpha ((juce::uint8) 0x80);

    // Dots of diameter 3.5 centred at (w - u, h - u), (w - u, h - 2u), (w - 2u, h - u).
    for (auto p : { juce::Point<int> (693, 593), juce::Point<int> (693, 586), juce::Point<int> (686, 593) })
        EXPECT_TRUE (colourNear (whole.getPixelAt (p.x, p.y), face.getPixelAt (p.x, p.y).overlaidWith (dot), 1))
            << p.toString();
    // Places that must stay bare: the fourth corner of the square, (w - 2u, h - 2u), and two
    // points 4 pixels from a dot's centre, outside its radius of 1.75.
    for (auto p : { juce::Point<int> (686, 586), juce::Point<int> (697, 593), juce::Point<int> (693, 597) })
        EXPECT_TRUE (colourNear (whole.getPixelAt (p.x, p.y), face.getPixelAt (p.x, p.y), 1)) << p.toString();
}
} // namespace
