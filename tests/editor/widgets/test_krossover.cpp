/*
 * Checks a two-crossover, three-band display by sending it mouse events and reading the parameter
 * changes a recorder on the processor receives, and by painting it and probing pixels and drawn
 * texts. A press picks what is dragged (a crossover border or a band's gain), each drag then sends
 * one value, and a release ends it. The zones a press is tested against come from the last paint,
 * so the mouse tests paint first, even where they drop the image. The fixture holds the processor
 * and display these tests share, starting with both borders at the outer ends of their travel.
 */
#include "editor/widgets/Krossover.h"

#include "editor/look/ScopedDefaultLookAndFeel.h"
#include "editor/look/Palette.h"

#include "painting_support.h"
#include "widget_test_support.h"

#include <gtest/gtest.h>

namespace
{
using P = ParameterManager;

// At 800 x 200 the display unit u is 8, the usable width e 792: the LO border travels from 99 to
// 376.2 and the HI border from 415.8 to 693.
class KrossoverTest : public ::testing::Test
{
protected:
    KrossoverTest() { setCrossovers (0.0f, 1.0f); }

    void setCrossovers (float lo, float hi)
    {
        processor.setParameter (P::lowCrossover, lo);
        processor.setParameter (P::highCrossover, hi);
    }

    // Also used for its side effect: painting lays out the drag zones for the new size and the
    // current crossovers, so a press only makes sense after it.
    juce::Image paintAt (int width, int height)
    {
        display.setBounds (0, 0, width, height);
        return painting_test::paintComponent (display);
    }

    void press (float x, float y = 10.0f) { display.mouseDown (widget_test::mouseAt (display, x, y)); }
    void drag (float x, float y) { display.mouseDrag (widget_test::mouseAt (display, x, y)); }
    void release (float x, float y) { display.mouseUp (widget_test::mouseAt (display, x, y)); }

    // The one value a press at x followed by a drag to (dragX, dragY) sends.
    widget_test::HostRecorder::Change pressAndDrag (float x, float dragX, float dragY)
    {
        // The recorder exists before the press, so a value sent by the press itself would make two
        // changes and fail the count. The display stays pressed on return; callers either release
        // or press again, which picks a new target.
        widget_test::HostRecorder recorder (processor);
        press (x);
        drag (dragX, dragY);
        EXPECT_EQ (recorder.gestures, 0);
        EXPECT_EQ (recorder.changes.size(), 1u);
        // The expectations above do not stop the test, so an empty list must not reach front();
        // index -1 matches no parameter and makes the caller's check fail too.
        return recorder.changes.empty() ? widget_test::HostRecorder::Change { -1, -1.0f } : recorder.changes.front();
    }

    // Declared first, so it is in place before the display is built and outlives it: members are
    // destroyed in reverse order. The display likewise has to go before the processor it was
    // given.
    const ScopedDefaultLookAndFeel look;
    ZarvelinOruAudioProcessor processor;
    Krossover display { processor };
};

struct ZoneCase
{
    float lo, hi;
    float x;
    int expectedParameter;
};

TEST_F (KrossoverTest, PressPositionChoosesTheDragTargetWithStrictEdges)
{
    // A zone reaches 3 units (24 pixels) left of its border and 5 units (40 pixels) right of it.
    // LO at 1 lies at 99 + 277.2 = 376.2, so its zone is 352.2 to 416.2: 352 misses and 353 hits.
    // Where the two zones overlap, LO wins, as at 392 and 416.
    const ZoneCase cases[] = {
        // LO border at 99: its zone is 75 < x < 139.
        { 0.0f, 1.0f, 74.0f, P::lowGain },
        { 0.0f, 1.0f, 75.0f, P::midGain },
        { 0.0f, 1.0f, 75.4f, P::midGain }, // rounded to 75
        { 0.0f, 1.0f, 75.6f, P::lowCrossover }, // rounded to 76
        { 0.0f, 1.0f, 76.0f, P::lowCrossover },
        { 0.0f, 1.0f, 138.0f, P::lowCrossover },
        { 0.0f, 1.0f, 139.0f, P::midGain },
        // HI border at 693: its zone is 669 < x < 733.
        { 0.0f, 1.0f, 669.0f, P::midGain },
        { 0.0f, 1.0f, 670.0f, P::highCrossover },
        { 0.0f, 1.0f, 732.0f, P::highCrossover },
        { 0.0f, 1.0f, 733.0f, P::midGain },
        { 0.0f, 1.0f, 734.0f, P::highGain },
        // LO border at 376.2, HI border at 415.8: the zones overlap from 391.8 to 416.2.
        { 1.0f, 0.0f, 392.0f, P::lowCrossover },
        { 1.0f, 0.0f, 416.0f, P::lowCrossover },
        { 1.0f, 0.0f, 417.0f, P::highCrossover },
        { 1.0f, 0.0f, 455.0f, P::highCrossover },
        { 1.0f, 0.0f, 456.0f, P::highGain },
        { 1.0f, 0.0f, 352.0f, P::lowGain },
        { 1.0f, 0.0f, 353.0f, P::lowCrossover },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("LO ") + juce::String (c.lo) + ", HI " + juce::String (c.hi) + ", x " + juce::String (c.x));
        // Set again for every case because a border drag changes the crossover: a press at 138
        // sends about 39 / 277.2 = 0.14. The paint must follow, since it is what moves the zones.
        setCrossovers (c.lo, c.hi);
        paintAt (800, 200);
        EXPECT_EQ (pressAndDrag (c.x, c.x, 100.0f).index, c.expectedParameter);
        release (c.x, 100.0f);
    }
}

TEST_F (KrossoverTest, VerticalPositionOfThePressDoesNotMatter)
{
    paintAt (800, 200);
    for (const auto y : { -40.0f, 0.0f, 199.0f, 400.0f })
    {
        display.mouseDown (widget_test::mouseAt (display, 200.0f, y));
        // Created after the press, so only the drag is counted. There is no release between
        // rounds; the next press chooses its target afresh.
        widget_test::HostRecorder recorder (processor);
        drag (200.0f, 100.0f);
        ASSERT_EQ (recorder.changes.size(), 1u);
        EXPECT_EQ (recorder.changes[0].index, P::midGain) << "press at y " << y;
    }
}

TEST_F (KrossoverTest, BandDragSendsItsHeightTimesOnePointTwoClamped)
{
    struct DragCase
    {
        float y;
        float expected;
    };
    // The value is 1.2 * (1 - y / 200), limited to 0..1: y 150 gives 1.2 * 0.25 = 0.3, and y 33
    // gives 1.002, which is cut to 1.
    const DragCase drags[] = {
        { -30.0f, 1.0f }, // above the display
        { 0.0f, 1.0f },
        { 33.0f, 1.0f }, // 1/6 of 200 is 33.3: already full
        { 100.0f, 0.6f }, // mid height
        { 150.0f, 0.3f },
        { 200.0f, 0.0f },
        { 260.0f, 0.0f }, // below the display
    };
    // With the borders at 99 and 693, these positions lie outside both zones, one in each band.
    const struct
    {
        float x;
        int parameter;
    } bands[] = { { 20.0f, P::lowGain }, { 300.0f, P::midGain }, { 780.0f, P::highGain } };

    // One paint is enough for all rounds, because band drags change gains and leave the borders
    // where they are.
    paintAt (800, 200);
    for (const auto& band : bands)
        for (const auto& d : drags)
        {
            // The drag also moves 37 pixels sideways, to 817 and so off the display for the last
            // band, to show that x affects neither the target nor the value.
            const auto sent = pressAndDrag (band.x, band.x + 37.0f, d.y);
            EXPECT_EQ (sent.index, band.parameter);
            EXPECT_FLOAT_EQ (sent.value, d.expected) << "band at x " << band.x << ", drag to y " << d.y;
            EXPECT_FLOAT_EQ (processor.getParameter (band.parameter), d.expected);
        }
}

TEST_F (KrossoverTest, BorderDragsStopAtTheEndsOfTheirTravel)
{
    struct BorderCase
    {
        float pressX;
        float dragX;
        int parameter;
        float expected;
    };
    // LO sends (x - 99) / 277.2 and HI sends (x - 415.8) / 277.2, limited to 0..1, so 238 gives
    // 139 / 277.2, about 0.501. The first rows expect a value of 0 although LO is already 0: a
    // drag sends its value even when nothing changes.
    const BorderCase cases[] = {
        { 99.0f, 0.0f, P::lowCrossover, 0.0f },
        { 99.0f, 98.0f, P::lowCrossover, 0.0f },
        { 99.0f, 99.0f, P::lowCrossover, 0.0f },
        { 99.0f, 238.0f, P::lowCrossover, 139.0f / 277.2f },
        { 99.0f, 377.0f, P::lowCrossover, 1.0f },
        { 99.0f, 800.0f, P::lowCrossover, 1.0f },
        { 693.0f, 0.0f, P::highCrossover, 0.0f },
        { 693.0f, 415.0f, P::highCrossover, 0.0f },
        { 693.0f, 554.0f, P::highCrossover, 138.2f / 277.2f },
        { 693.0f, 693.0f, P::highCrossover, 1.0f },
        { 693.0f, 900.0f, P::highCrossover, 1.0f },
    };

    // Painted once on purpose. The drags move the crossovers, but the zones stay where this paint
    // put them, so 99 and 693 keep hitting their borders in every round.
    paintAt (800, 200);
    for (const auto& c : cases)
    {
        const auto sent = pressAndDrag (c.pressX, c.dragX, -500.0f);
        EXPECT_EQ (sent.index, c.parameter);
        EXPECT_NEAR (sent.value, c.expected, 1.0e-5f) << "press " << c.pressX << ", drag to " << c.dragX;
    }
}

TEST_F (KrossoverTest, OnlyADragBetweenPressAndReleaseSendsValues)
{
    paintAt (800, 200);
    widget_test::HostRecorder recorder (processor);

    drag (20.0f, 100.0f);
    EXPECT_TRUE (recorder.changes.empty()) << "a drag without a press";

    press (20.0f);
    drag (20.0f, 100.0f);
    drag (20.0f, 0.0f);
    // Two changes for two drags, so the press added none. This check must stop the test, as the
    // next lines index the second change.
    ASSERT_EQ (recorder.changes.size(), 2u);
    EXPECT_EQ (recorder.changes[1].index, P::lowGain);
    EXPECT_FLOAT_EQ (recorder.changes[1].value, 1.0f);

    release (20.0f, 0.0f);
    drag (20.0f, 100.0f);
    EXPECT_EQ (recorder.changes.size(), 2u) << "a drag after the release";
    EXPECT_EQ (recorder.gestures, 0);
}

TEST_F (KrossoverTest, DragTargetsFollowTheLastPaint)
{
    // Moving a border does not move its zone before the display is painted again.
    paintAt (800, 200);
    // LO is now 1, which puts its border at 376.2, but its zone is still the one painted around
    // 99, so the next press at 99 takes the border again.
    EXPECT_FLOAT_EQ (pressAndDrag (99.0f, 377.0f, 0.0f).value, 1.0f);
    release (377.0f, 0.0f);
    EXPECT_EQ (pressAndDrag (99.0f, 377.0f, 0.0f).index, P::lowCrossover);
    release (377.0f, 0.0f);

    // After this paint the LO zone runs from 352.2 to 416.2: 99 now falls in the low band and 370
    // on the border.
    paintAt (800, 200);
    EXPECT_EQ (pressAndDrag (99.0f, 99.0f, 0.0f).index, P::lowGain);
    release (99.0f, 0.0f);
    EXPECT_EQ (pressAndDrag (370.0f, 377.0f, 0.0f).index, P::lowCrossover);
}

// Probes at 400 x 154 (u 4, usable height 150): with gains LOW 0.5, MID 0.25, HIGH 0.75 the band
// tops lie at y 90, 120 and 60, each outline covering the rows just above and below.
struct BandProbe
{
    int activeParameter;
    int x;
    int outlineY;
    int fillY;
    int aboveY;
};

// A band's top is at 150 - 120 * gain, so 0.5 gives 90, and the outline is probed one row above
// it. The borders lie at 49.5 and 346.5, which puts x 20, 200 and 380 in separate bands. The rows
// avoid the 0 dB line at 44.
const BandProbe bandProbes[] = {
    { P::lowActive, 20, 89, 130, 70 },
    { P::midActive, 200, 119, 140, 100 },
    { P::highActive, 380, 59, 100, 40 },
};

TEST_F (KrossoverTest, BandsAreDrawnInTheActiveColourOrGreyWhenOff)
{
    const juce::Colour background = Palette::darkBackground;
    const juce::Colour active = Palette::activeBand;
    const juce::Colour grey = Palette::grey;

    processor.setParameter (P::lowGain, 0.5f);
    processor.setParameter (P::midGain, 0.25f);
    processor.setParameter (P::highGain, 0.75f);

    for (const bool lowAndHighOn : { false, true })
    {
        // MID is switched opposite to LOW and HIGH, so two passes show every band both on and off,
        // and neighbouring bands differ in colour.
        processor.setParameter (P::lowActive, lowAndHighOn ? 1.0f : 0.0f);
        processor.setParameter (P::midActive, lowAndHighOn ? 0.0f : 1.0f);
        processor.setParameter (P::highActive, lowAndHighOn ? 1.0f : 0.0f);
        const auto image = paintAt (400, 154);

        for (const auto& probe : bandProbes)
        {
            const auto on = processor.getParameter (probe.activeParameter) > 0.5f;
            const auto colour = on ? active : grey;
            SCOPED_TRACE (juce::String ("band switch ") + juce::String (probe.activeParameter) + (on ? " on" : " off"));

            EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (probe.x, probe.outlineY), colour, 2));
            // The fill is the band colour at alpha 0x33, a fifth of full opacity, over the
            // background.
            EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (probe.x, probe.fillY),
                                                  background.overlaidWith (colour.withAlpha ((juce::uint8) 0x33)), 2));
            EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (probe.x, probe.aboveY), background, 2));
        }
    }
}

TEST_F (KrossoverTest, BandAtGainZeroLeavesOneUnitStripAndGainOneReachesAFifth)
{
    const juce::Colour background = Palette::darkBackground;
    processor.setParameter (P::lowGain, 0.0f);
    processor.setParameter (P::highGain, 1.0f);
    const auto image = paintAt (400, 154);

    // LOW: top at 150, so only rows 150..153 show it; HIGH: top at 30.
    EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (20, 147), background, 2));
    // The wide tolerance makes this stricter: some channel must differ from the background by more
    // than 8 steps, so a rounding difference cannot pass for a band.
    EXPECT_FALSE (colour_probe::colourNear (image.getPixelAt (20, 152), background, 8));
    EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (380, 26), background, 2));
    EXPECT_FALSE (colour_probe::colourNear (image.getPixelAt (380, 36), background, 8));
}

TEST_F (KrossoverTest, ZeroDecibelLineRunsAtElevenUnits)
{
    // All gains 0, so nothing but the line lies between the texts and the bands.
    const juce::Colour background = Palette::darkBackground;
    for (const int gain : { P::lowGain, P::midGain, P::highGain })
        processor.setParameter (gain, 0.0f);

    const auto image = paintAt (400, 154); // int (11 u) = 44
    // Alpha 0x1a is 26 of 255, about a tenth.
    const auto line = background.overlaidWith (Palette::lightText.withAlpha ((juce::uint8) 0x1a));

    // Starts at 100 to stay clear of the 0dB text at the left, which crosses this row, and ends in
    // the last column to show that the line reaches the right edge.
    for (const int x : { 100, 250, 399 })
    {
        EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (x, 44), line, 2)) << "x " << x;
        // Zero tolerance here and on the row below: the line fills exactly one pixel row, with no
        // blending into its neighbours.
        EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (x, 43), background, 0)) << "x " << x;
        EXPECT_TRUE (colour_probe::colourNear (image.getPixelAt (x, 45), background, 0)) << "x " << x;
    }
}
TEST_F (KrossoverTest, TextsSitAtTheirUnitPositions)
{
    setCrossovers (0.3f, 0.7f);
    // A fractional unit separates cut-off positions from rounded ones: 12 u is 49.56 and the 0dB
    // baseline is expected at 49, while font heights keep their fraction, as in 3 u = 12.39.
    display.setBounds (0, 0, 413, 154); // u 4.13

    juce::Image image (juce::Image::ARGB, 413, 154, true, juce::SoftwareImageType());
    painting_test::RecordingContext context (image);
    painting_test::paintRecording (display, context);

    const juce::Colour dim = Palette::dimText;
    const struct
    {
        juce::String text;
        float x, baseline, height;
        juce::Colour colour;
    } expected[] = {
        { "LOW FREQ: " + processor.getParameterText (P::lowCrossover), 330.0f, 24.0f, 12.39f, dim },
        { "HIGH FREQ: " + processor.getParameterText (P::highCrossover), 330.0f, 12.0f, 12.39f, dim },
        { "0dB", 2.0f, 49.0f, 12.39f, dim },
        { "CROSSOVER", 8.0f, 16.0f, 16.52f, Palette::lightText },
    };

    for (const auto& e : expected)
    {
        // The lookup drops spaces from the wanted text, as recorded runs hold none, and closes the
        // last run, which would otherwise not be listed yet.
        const auto found = context.find (e.text);
        ASSERT_EQ (found.size(), 1u) << e.text;
        EXPECT_EQ (found[0].firstGlyph, juce::Point<float> (e.x, e.baseline)) << e.text;
        EXPECT_NEAR (found[0].fontHeight, e.height, 1.0e-4f) << e.text;
        EXPECT_EQ (found[0].colour, e.colour) << e.text;
        // The wider stand-in typeface is narrowed where a text would run out of the display.
        EXPECT_LE (found[0].inked.getRight(), 413.0f) << e.text;
    }
}
} // namespace
