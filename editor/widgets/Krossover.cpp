/*
 * Draws three overlapping band shapes and turns mouse drags on them into parameter changes. Each
 * paint pulls the values from the processor, derives the line positions from them and the width,
 * and only then builds the shapes. The mouse handlers reuse the geometry left by the last paint,
 * so a press is judged against the picture on screen. A press picks the target, drags send values
 * to the processor, and the release ends it; a new value shows at the next paint.
 */
#include "editor/widgets/Krossover.h"

#include "editor/FrameContent.h"
#include "editor/look/Palette.h"

#include <algorithm>

namespace
{
// Share of the width, less one display unit, that a border can cross. updateGeometry() spells out
// the same 0.35, so change both together or a dragged border drifts away from the pointer.
constexpr float borderTravel = 0.35f;
constexpr float twoPi = 6.2831855f;

const juce::Colour zeroDbLineColour = Palette::lightText.withAlpha ((juce::uint8) 0x1a);

// NaN, which a zero-sized display would give, counts as below 0.
float clampToUnit (float value)
{
    // Negated because every comparison with NaN is false: a plain test for value <= 0 would let
    // NaN through.
    if (! (value > 0.0f))
        return 0.0f;

    return juce::jmin (value, 1.0f);
}

// A single line of text, narrowed (to 70 % at most) where it would run past `right`.
void drawLineEndingBefore (juce::Graphics& g, const juce::String& text, int x, int baseline, float right)
{
    const auto font = g.getCurrentFont();
    const float width = font.getStringWidthFloat (text);
    const float room = right - (float) x;

    // With 136.5 pixels of room, a text 150 wide is scaled to 0.91, while one 250 wide stops at
    // 0.7 and still passes the edge. Without room the font stays as it is, since the ratio would
    // be zero or negative.
    if (width > room && room > 0.0f)
        g.setFont (font.withHorizontalScale (std::max (0.7f, room / width)));

    g.drawSingleLineText (text, x, baseline);
    // The caller's font goes back so that the next line is measured unscaled.
    g.setFont (font);
}
} // namespace

Krossover::Krossover (ZarvelinOruAudioProcessor& processorToUse)
    : processor (&processorToUse)
{
    // It fills itself: nothing under it needs painting.
    setOpaque (true);
}

Krossover::~Krossover() = default;

// Only chooses what the following drags will move; a click without a drag changes no value.
void Krossover::mouseDown (const juce::MouseEvent& event)
{
    const auto x = static_cast<float> (event.x);
    const auto u = displayUnit;

    // Borders are tested before bands. At their closest the two lines are 4.95 units apart, less
    // than the 5 + 3 units their grab zones need, so the zones can overlap and the low border then
    // wins.
    if (x > lowLineX - 3.0f * u && x < lowLineX + 5.0f * u)
        dragTarget = lowBorder;
    else if (x > highLineX - 3.0f * u && x < highLineX + 5.0f * u)
        dragTarget = highBorder;
    else if (x > highLineX + 5.0f * u)
        dragTarget = highBand;
    else if (x >= lowLineX - 3.0f * u)
        dragTarget = midBand;
    else
        dragTarget = lowBand;
}

void Krossover::mouseDrag (const juce::MouseEvent& event)
{
    const auto x = static_cast<float> (event.x);
    const auto y = static_cast<float> (event.y);
    // The width less one unit is 99 units, so this equals the distance updateGeometry() lets a
    // border move.
    const auto travel = borderTravel * 99.0f * displayUnit;
    // The factor 1.2 brings full gain within reach before the top edge: at height 120, y = 60
    // gives 0.6, and y = 10 gives 1.1, cut to 1.
    const auto bandValue = clampToUnit ((1.0f - y / static_cast<float> (getHeight())) * 1.2f);

    switch (dragTarget)
    {
        case lowBand:    send (ParameterManager::lowGain, bandValue); break;
        case midBand:    send (ParameterManager::midGain, bandValue); break;
        case highBand:   send (ParameterManager::highGain, bandValue); break;
        // Both border cases invert the line formulas in updateGeometry(): each measures from the
        // leftmost position of its own line, and a pointer beyond either end of the travel clamps
        // to 0 or 1.
        case lowBorder:  send (ParameterManager::lowCrossover, clampToUnit ((x - lowTravelStart) / travel)); break;
        case highBorder:
            send (ParameterManager::highCrossover, clampToUnit ((x - (highTravelEnd - travel)) / travel));
            break;
        default: break;
    }
}

void Krossover::mouseUp (const juce::MouseEvent&)
{
    dragTarget = noTarget;
}

void Krossover::paint (juce::Graphics& g)
{
    // The order matters: the geometry needs the crossovers just read, and the shapes need both the
    // gains and the geometry.
    readValues();
    updateGeometry();

    g.fillAll (Palette::darkBackground);
    paintBand (g, lowBandShape(), ParameterManager::lowActive);
    paintBand (g, midBandShape(), ParameterManager::midActive);
    paintBand (g, highBandShape(), ParameterManager::highActive);

    const auto u = displayUnit;
    g.setColour (zeroDbLineColour);
    g.drawHorizontalLine (static_cast<int> (11.0f * u), 4.0f * u, static_cast<float> (getWidth()));

    paintTexts (g);
}

// Asks the processor and not the members, which still hold the values of the last paint, so a
// change shows up here before it has been painted.
juce::String Krossover::describeShownValues() const
{
    const auto& parameters = *processor->parameterManager;
    juce::String shown;
    for (int index : { ParameterManager::lowGain, ParameterManager::midGain, ParameterManager::highGain,
                       ParameterManager::lowCrossover, ParameterManager::highCrossover })
        shown << FrameContent::exactly (parameters.getNormalisedValue (index)) << " ";
    for (int index : { ParameterManager::lowActive, ParameterManager::midActive, ParameterManager::highActive })
        shown << (parameters.getDspValue (index) != 0.0f ? "on " : "off ");
    return shown;
}

void Krossover::readValues()
{
    const auto& parameters = *processor->parameterManager;
    lowGain = parameters.getNormalisedValue (ParameterManager::lowGain);
    midGain = parameters.getNormalisedValue (ParameterManager::midGain);
    highGain = parameters.getNormalisedValue (ParameterManager::highGain);
    lowCrossover = parameters.getNormalisedValue (ParameterManager::lowCrossover);
    highCrossover = parameters.getNormalisedValue (ParameterManager::highCrossover);
}

// At width 700, u is 7 and e is 693. A low crossover of 0.5 puts its line at 86.625 + 121.275 =
// 207.9, and a high one of 0.5 at 606.375 - 121.275 = 485.1. For values from 0 to 1 the lines
// can't meet: the low one stops at 0.475 e, the high one at 0.525 e.
void Krossover::updateGeometry()
{
    const double width = getWidth();
    const double u = width * 0.01;
    const double e = width - u;

    displayUnit = static_cast<float> (u);
    lowTravelStart = static_cast<float> (0.125 * e);
    lowLineX = static_cast<float> (0.125 * e + lowCrossover * 0.35 * e);
    highTravelEnd = static_cast<float> (0.875 * e);
    highLineX = static_cast<float> (0.875 * e - (1.0 - highCrossover) * 0.35 * e);
}

// With a usable height of 200, gain 0 gives 200, 0.5 gives 120 and 1 gives 40, which leaves the
// top fifth free.
float Krossover::bandTop (float normalisedGain) const
{
    const double usableHeight = getHeight() - static_cast<double> (displayUnit);
    return static_cast<float> (usableHeight - 0.8 * normalisedGain * usableHeight);
}

void Krossover::paintBand (juce::Graphics& g, const juce::Path& shape, int activeParameter)
{
    const auto colour = processor->parameterManager->getDspValue (activeParameter) != 0.0f ? activeColour
                                                                                           : Palette::grey;
    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x33)));
    g.fillPath (shape);
    g.setColour (colour);
    g.strokePath (shape, juce::PathStrokeType (0.5f * displayUnit, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::square));
}

juce::Path Krossover::lowBandShape() const
{
    const auto u = displayUnit;
    const auto radius = 4.0f * u;
    const auto bottom = 1.8f * (static_cast<float> (getHeight()) - u);
    const auto top = bandTop (lowGain);

    juce::Path shape;
    shape.startNewSubPath (-3.0f * u, top);
    // Arc angles run clockwise from the top, so this corner starts level with the band's top edge
    // and turns down to 1.4 radians, about 80 degrees. The next line then slants outwards to the
    // bottom.
    shape.addCentredArc (lowLineX, top + radius, radius, radius, 0.0f, 0.0f, 1.4f, false);
    shape.lineTo (lowLineX + 10.0f * u, bottom);
    shape.lineTo (-3.0f * u, bottom);
    shape.closeSubPath();
    return shape;
}

juce::Path Krossover::midBandShape() const
{
    const auto u = displayUnit;
    const auto radius = 4.0f * u;
    const auto usableHeight = static_cast<float> (getHeight()) - u;
    const auto top = bandTop (midGain);

    juce::Path shape;
    shape.startNewSubPath (lowLineX - 5.0f * u, 1.8f * usableHeight);
    // Rises from the left side, 4.9 radians, to the top. The end must be a full turn and not 0, or
    // the arc would sweep backwards the long way round.
    shape.addCentredArc (lowLineX + 3.0f * u, top + radius, radius, radius, 0.0f, 4.9f, twoPi, false);
    shape.addCentredArc (highLineX, top + radius, radius, radius, 0.0f, 0.0f, 1.4f, false);
    shape.lineTo (highLineX + 10.0f * u, 2.0f * usableHeight);
    shape.closeSubPath();
    return shape;
}

juce::Path Krossover::highBandShape() const
{
    const auto u = displayUnit;
    const auto radius = 4.0f * u;
    const auto usableHeight = static_cast<float> (getHeight()) - u;
    const auto e = static_cast<float> (getWidth()) - u;
    const auto top = bandTop (highGain);

    juce::Path shape;
    shape.startNewSubPath (highLineX - 5.0f * u, 1.8f * usableHeight);
    shape.addCentredArc (highLineX + 3.0f * u, top + radius, radius, radius, 0.0f, 4.9f, twoPi, false);
    // Starts 3 units beyond the component's right edge, so that the corner of the outline is
    // clipped away.
    shape.lineTo (e + 4.0f * u, top);
    shape.lineTo (e, 2.0f * usableHeight);
    shape.closeSubPath();
    return shape;
}

void Krossover::paintTexts (juce::Graphics& g)
{
    const auto u = displayUnit;
    const auto at = [] (float position) { return static_cast<int> (position); };
    const auto right = (float) getWidth() - 0.5f * u;

    g.setFont (3.0f * u);
    g.setColour (Palette::dimText);
    const auto lowText = "LOW FREQ: " + processor->getParameterText (ParameterManager::lowCrossover);
    const auto highText = "HIGH FREQ: " + processor->getParameterText (ParameterManager::highCrossover);
    drawLineEndingBefore (g, lowText, at (80.0f * u), at (6.0f * u), right);
    drawLineEndingBefore (g, highText, at (80.0f * u), at (3.0f * u), right);
    g.drawSingleLineText ("0dB", at (0.5f * u), at (12.0f * u));

    g.setFont (4.0f * u);
    g.setColour (Palette::lightText);
    g.drawSingleLineText ("CROSSOVER", at (2.0f * u), at (4.0f * u));
}

void Krossover::send (int parameterIndex, float value)
{
    // The framework marks this call as deprecated; the warning is silenced for this one statement
    // only.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameterNotifyingHost (parameterIndex, value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
