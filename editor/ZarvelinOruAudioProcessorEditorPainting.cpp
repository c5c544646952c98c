/*
 * Draws the editor's face and describes the same face as data. paint() lays down the part that
 * stays put at a given size, then the texts, dividers and meters that follow the processor and the
 * fade; captureContent() records the changeable items with their areas. Both paths take their
 * boxes from BandBoxTexts and knobTexts() and their levels from MeterReadings, so drawing and
 * description agree. Positions are multiples of the unit u, counted from the centre c across and
 * from face.top down; code outside the shifted origin has to add face.top itself.
 */
#include "editor/ZarvelinOruAudioProcessorEditor.h"

#include "editor/MeterReadings.h"
#include "editor/TextFade.h"
#include "editor/browser/PresetViewer.h"
#include "editor/look/Palette.h"
#include "editor/widgets/Krossover.h"

#include "ZarvelinVersion.h"

#include <algorithm>
#include <array>

// The first three entries name the bands while the mode parameter reads 0, the last three
// otherwise, reached as band + 3.
const juce::String ZarvelinOruAudioProcessorEditor::bandLabels[6] = { "LOW", "MID", "HIGH", "ONE", "TWO", "THREE" };

namespace
{
const char* const versionText = ZARVELIN_VERSION_TEXT;

// A fractional multiple of the unit: the product in double, taken as float.
float times (double factor, float u)
{
    // Factors such as 3.05 have no exact float, so multiplying in float would round twice and
    // could shift a size slightly.
    return (float) (factor * (double) u);
}

juce::Font fontOn (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}

// The font narrowed, down to 70 %, so that the text fits the width.
juce::Font fittedTo (const juce::Font& font, const juce::String& text, float width)
{
    // Measures the font as passed in. An empty text measures 0 and returns below for a width of 0
    // or more, so it does not reach the division.
    const float textWidth = font.getStringWidthFloat (text);
    if (textWidth <= width)
        return font;
    // The 0.999 keeps rounding from pushing the result past the edge. A text 100 wide in a box of
    // 80 gets scale 0.7992; in a box of 50 the quotient is 0.4995, the floor of 0.7 applies, and
    // the text stays about 70 wide.
    return font.withHorizontalScale (std::max (0.7f, 0.999f * width / textWidth));
}

float fittedWidth (const juce::Font& font, const juce::String& text, float width)
{
    // Capped at the box, because drawText() cuts a longer text there and nothing is drawn beyond
    // it.
    return std::min (font.getStringWidthFloat (text), width);
}

// The boxes of a band's texts, in face coordinates, for the band box at x.
struct BandBoxTexts
{
    // The engine name and the ">" share the engine box, one justified right and the other left.
    juce::Rectangle<float> label, engine;
    std::array<juce::Rectangle<float>, 3> captions;

    // Shared by paintBandBoxes() and addPaintedContent(); a text moved here moves in both the
    // drawing and the recorded area.
    static BandBoxTexts at (float x, float u)
    {
        BandBoxTexts boxes;
        boxes.label = { x + 2.0f * u, 32.0f * u, 15.0f * u, 5.0f * u };
        boxes.engine = { x + 2.0f * u, times (36.5, u), 15.0f * u, 5.0f * u };
        // Rows are 10 units apart, with tops at 43.5, 53.5 and 63.5 units, each 2.5 units below
        // one of the lines that paintBandBoxes() draws.
        for (size_t knob = 0; knob < 3; ++knob)
            boxes.captions[knob] = { x, times (43.5, u) + 10.0f * u * (float) knob, 9.0f * u, 5.0f * u };
        return boxes;
    }
};

// A text too wide for its box is narrowed first; what still does not fit ends in an ellipsis.
void drawText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
               juce::Rectangle<float> box, juce::Justification justification)
{
    g.setFont (fittedTo (font, text, box.getWidth()));
    g.setColour (colour);
    g.drawText (text, box, justification, true);
}
} // namespace

void ZarvelinOruAudioProcessorEditor::paint (juce::Graphics& g)
{
    const float u = unit;
    const float c = (float) centreX;

    // Runs before the origin is shifted, because it covers the whole component and shifts its own
    // origin for the parts that belong to the face.
    paintStaticFace (g, c, u);

    // Has to come before paintKnobTexts(): knobTexts() reads these bounds to keep its boxes clear
    // of the display.
    crossoverDisplay->setBounds (faceBounds ((int) (c - 48.0f * u), (int) (8.0f * u), (int) (59.0f * u), (int) (22.0f * u)));

    // Restores the unshifted origin when paint() returns. Everything drawn below counts y from the
    // top of the face.
    const juce::Graphics::ScopedSaveState faceOrigin (g);
    g.setOrigin ({ 0, face.top });
    paintBandBoxes (g, c, u);
    paintKnobTexts (g, c, u);
    paintDividers (g, c, u);

    g.setFont (fontOn (mediumTypeface, times (2.5, u)));
    g.setColour (TextFade::colour (fadeIn));
    // The y given here is the text's baseline, not its top, which is why addPaintedContent()
    // subtracts the font's ascent to find the same area.
    g.drawSingleLineText ("FEEDBACK", (int) (c + 40.0f * u), (int) (45.0f * u));

    // Read once and kept in the member, so the meters are drawn from a single set of levels.
    meterLevels = MeterReadings::toLevels (MeterReadings::read (processor));
    paintPresetName (g, u);
    MeterReadings::paint (g, meterLevels, c, u);
}

// The background, the title bar and block, the meter captions and the band boxes' frames. What a
// paint draws later does not overlap them except where it is meant to lie on top, so for the
// software renderer they are drawn into an image once per size and pixel scale and then copied,
// which gives the same pixels; any other context gets them drawn.
void ZarvelinOruAudioProcessorEditor::paintStaticFace (juce::Graphics& g, float c, float u)
{
    // One drawing routine serves both the direct path and the cached image, so the two cannot
    // drift apart. Whatever it draws may depend on size and scale alone; a text or colour that
    // changes at run time would stay stale in the image.
    const auto drawStaticFace = [this, c, u] (juce::Graphics& target)
    {
        // Drawn before the origin moves, since paintBackground() adds face.top itself and fills
        // the component from its upper edge.
        paintBackground (target, c, u);
        const juce::Graphics::ScopedSaveState faceOrigin (target);
        target.setOrigin ({ 0, face.top });
        target.setColour (Palette::panel);
        // The bar spans the component's full width, not just the face.
        target.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), 6.0f * u));
        paintTitleBlock (target, c, u);
        paintBandBoxFrames (target, c, u);
    };

    auto& context = g.getInternalContext();
    if (dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context) == nullptr)
    {
        drawStaticFace (g);
        return;
    }

    // Pixels of the device per unit of the component: at scale 1.5 an editor 800 wide gets an
    // image 1200 wide.
    const float scale = context.getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt ((float) getWidth() * scale);
    const int height = juce::roundToInt ((float) getHeight() * scale);
    // The scale is compared as well as the size, because two nearby scales can round to the same
    // pixel counts and yet place the drawing differently.
    if (staticFace.getWidth() != width || staticFace.getHeight() != height || staticFaceScale != scale)
    {
        staticFaceScale = scale;
        // The image is neither given an alpha channel nor cleared, which works because
        // paintBackground() covers all of it first.
        staticFace = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        juce::Graphics cache (staticFace);
        // Lets the routine go on drawing in component coordinates while the result fills the
        // larger pixel image.
        cache.addTransform (juce::AffineTransform::scale (scale));
        drawStaticFace (cache);
    }
    // The inverse scale cancels the context's own, so each image pixel lands on one device pixel
    // instead of being resampled.
    g.drawImageTransformed (staticFace, juce::AffineTransform::scale (1.0f / scale));
}

// A radial gradient, centred 18 units below the top of the face and reaching its outer colour at
// the distance of the face's lower left corner. The fill covers the whole component, so any margin
// around the face is painted too.
void ZarvelinOruAudioProcessorEditor::paintBackground (juce::Graphics& g, float c, float u)
{
    const float top = (float) face.top;
    g.setGradientFill (juce::ColourGradient (Palette::darkBackground, c, top + 18.0f * u, Palette::outerBackground, face.left,
                                             top + face.height, true));
    g.fillRect (getLocalBounds());
}

// Puts three half-transparent dots in the lower right corner, on top of the children because JUCE
// calls this after painting them. The origin is not shifted here, so the dots follow the
// component's corner rather than the face: at unit 10 in an 800 by 600 editor their centres are
// (790, 590), (790, 580) and (780, 590), each 5 wide.
void ZarvelinOruAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    const float u = unit;
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float diameter = times (0.5, u);

    g.setColour (Palette::lightText.withAlpha ((juce::uint8) 0x80));
    for (auto centre : { juce::Point<float> (w - u, h - u), juce::Point<float> (w - u, h - 2.0f * u),
                         juce::Point<float> (w - 2.0f * u, h - u) })
        g.fillEllipse (centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter);
}

// Places the title from left to right and the maker's words from right to left, measuring each
// word before its neighbour is fixed, then draws the version text and the meter captions.
void ZarvelinOruAudioProcessorEditor::paintTitleBlock (juce::Graphics& g, float c, float u)
{
    const auto left = juce::Justification::centredLeft;
    const auto title = fontOn (mediumTypeface, 5.0f * u);
    const auto makerFirst = fontOn (blackTypeface, times (3.05, u));
    const auto makerSecond = fontOn (mediumTypeface, 3.0f * u);
    const float h = face.height;
    const float boxWidth = 10.0f * u;

    // The title words keep their places where narrowing them makes them fit; what is still too
    // wide moves instead of overlapping: ORU to the right, the maker's words to the left.
    const float titleX = c - 48.0f * u;
    const float oruX = c - 33.0f * u;
    // Measured with its trailing space, so a gap to ORU is part of what must fit into the 15 units
    // between them.
    const auto titleFont = fittedTo (title, "ZARVELIN ", oruX - titleX);
    // If the title measures 20 units it is narrowed to just under 15 and ORU keeps its place. At
    // 24 units the 70 % floor leaves about 16.8, so ORU moves about 1.8 units to the right.
    const float shiftedOruX = std::max (oruX, titleX + fittedWidth (titleFont, "ZARVELIN ", 20.0f * u));

    const float audioX = c + 35.0f * u;
    const float vantorelX = audioX + times (5.75, u);
    const float makerRight = c + 48.0f * u;
    // VANTOREL is settled first, since its right limit is fixed at c + 48u; it has 7.25 units
    // before it must move left.
    const auto vantorelFont = fittedTo (makerSecond, "VANTOREL", makerRight - vantorelX);
    const float shiftedVantorelX = std::min (vantorelX, makerRight - fittedWidth (vantorelFont, "VANTOREL", boxWidth));
    // Has to use the shifted position: AUDIO gets the room that VANTOREL leaves, and moves left in
    // turn if that is too little.
    const auto audioFont = fittedTo (makerFirst, "AUDIO ", shiftedVantorelX - audioX);
    const float shiftedAudioX = std::min (audioX, shiftedVantorelX - fittedWidth (audioFont, "AUDIO ", boxWidth));

    drawText (g, "ZARVELIN", titleFont, Palette::lightText, { titleX, 0.0f, 20.0f * u, 6.0f * u }, left);
    drawText (g, "ORU", title, Palette::accentRed, { shiftedOruX, 0.0f, 20.0f * u, 6.0f * u }, left);
    drawText (g, "AUDIO", audioFont, Palette::lightText, { shiftedAudioX, 0.0f, boxWidth, 6.0f * u }, left);
    drawText (g, "VANTOREL", vantorelFont, Palette::lightText, { shiftedVantorelX, 0.0f, boxWidth, 6.0f * u }, left);
    drawText (g, juce::String ("VERSION ") + versionText, fontOn (mediumTypeface, times (1.5, u)), Palette::dimText,
              { c - 48.0f * u, h - 3.0f * u, 10.0f * u, 3.0f * u }, left);

    const auto captionFont = fontOn (mediumTypeface, times (1.5, u));
    const float captionY = times (18.25, u);
    // The numbers are left edges in units from the centre. The boxes are 10 units wide and the
    // text is centred, so INPUT sits around c + 21u.
    const std::pair<const char*, float> captions[] = { { "INPUT", 16.0f }, { "ENGINES", 24.0f },
                                                       { "KOMP", 31.0f }, { "OUTPUT", 36.0f } };
    for (const auto& [text, x] : captions)
        drawText (g, text, captionFont, Palette::dimText, { c + x * u, captionY, 10.0f * u, 3.0f * u },
                  juce::Justification::centred);
}

// Part of the static face, so nothing here may depend on parameters. Boxes are 19 units wide at a
// pitch of 20, which leaves a gap of 1 unit; paintBandBoxes() steps by the same pitch and must be
// changed along with it.
void ZarvelinOruAudioProcessorEditor::paintBandBoxFrames (juce::Graphics& g, float c, float u)
{
    g.setColour (Palette::panel);
    float x = c - 48.0f * u;
    for (int band = 0; band < numBands; ++band, x += 20.0f * u)
    {
        // The line thickness is a fixed 2, not a multiple of the unit, so it does not grow with
        // the editor.
        g.drawRect (juce::Rectangle<float> (x, 32.0f * u, 19.0f * u, 49.0f * u), 2.0f);
        g.fillRect (juce::Rectangle<float> (x, 32.0f * u, 19.0f * u, 5.0f * u));
    }
}

// Fills the frames with what can change: the band's label, its engine and the captions of its
// three knobs. The processor is asked again on each paint, and addPaintedContent() must ask for
// the same texts.
void ZarvelinOruAudioProcessorEditor::paintBandBoxes (juce::Graphics& g, float c, float u)
{
    const auto fade = TextFade::colour (fadeIn);
    using P = ParameterManager;
    // Also decides which half of bandLabels is used; addPaintedContent() repeats this test and has
    // to stay in step.
    const bool multiband = processor.parameterManager->getDspValue (P::mode) == 0.0f;
    const auto labelFont = fontOn (mediumTypeface, times (2.5, u));
    const auto smallFont = fontOn (mediumTypeface, 2.0f * u);

    float x = c - 48.0f * u;
    for (int band = 0; band < numBands; ++band, x += 20.0f * u)
    {
        const auto boxes = BandBoxTexts::at (x, u);
        drawText (g, bandLabels[multiband ? band : band + 3], labelFont, fade, boxes.label,
                  juce::Justification::centredLeft);
        // Relies on the engine parameters of the bands having consecutive indices.
        drawText (g, processor.getParameterText (P::lowEngine + band), smallFont, Palette::accentRed, boxes.engine,
                  juce::Justification::centredRight);
        drawText (g, ">", smallFont, Palette::dimText, boxes.engine, juce::Justification::centredLeft);

        g.setColour (Palette::darkBackground);
        // The row is cut to a whole pixel, as drawHorizontalLine() takes an integer y.
        for (float rowY : { 41.0f, 51.0f, 61.0f, 71.0f })
            g.drawHorizontalLine ((int) (rowY * u), x + 2.0f * u, x + 17.0f * u);

        // A knob's index steps by parametersPerBand from band to band: band 1, knob 2 is lowKnob1
        // + parametersPerBand + 2. This needs the three knobs of a band to be adjacent.
        for (size_t knob = 0; knob < 3; ++knob)
            drawText (g, processor.getEngineKnobCaption (P::lowKnob1 + band * P::parametersPerBand + (int) knob), smallFont,
                      fade, boxes.captions[knob],
                      juce::Justification::centredRight);
    }
}

// A name and a value sharing one box: the name goes to the top right, the value to the bottom
// right. valueParameter is an index that the processor turns into text when needed, so the value
// itself is not stored here.
struct ZarvelinOruAudioProcessorEditor::KnobText
{
    juce::String name;
    int valueParameter;
    juce::Rectangle<float> box;
    juce::Colour valueColour;
};

// Builds the table anew for each call, used by paintKnobTexts() to draw and by addPaintedContent()
// to record. Boxes are in face coordinates, and the crossover display must already have its
// bounds.
std::vector<ZarvelinOruAudioProcessorEditor::KnobText> ZarvelinOruAudioProcessorEditor::knobTexts (float c, float u)
{
    const float knobBoxLeft = c - 48.0f * u;
    const float gainY = 73.0f * u;
    const auto knobBox = [u] (float x, float y) { return juce::Rectangle<float> (x, y, 9.0f * u, 6.0f * u); };
    const auto modeBox = [u] (float x, float y) { return juce::Rectangle<float> (x, y, 17.0f * u, 6.0f * u); };
    const auto name = [this] (int p) { return processor.getParameterName (p); };
    using P = ParameterManager;

    // Most names come from the processor; the two mode entries carry fixed words instead. A row
    // added here is both drawn and recorded without further changes.
    std::vector<KnobText> texts {
        { name (P::lowGain), P::lowGain, knobBox (knobBoxLeft, gainY), Palette::orange },
        { name (P::midGain), P::midGain, knobBox (knobBoxLeft + 20.0f * u, gainY), Palette::orange },
        { name (P::highGain), P::highGain, knobBox (knobBoxLeft + 40.0f * u, gainY), Palette::orange },
        { name (P::inputGain), P::inputGain, knobBox (c + 12.0f * u, 73.0f * u), Palette::blue },
        { name (P::outputGain), P::outputGain, knobBox (c + 30.0f * u, 73.0f * u), Palette::blue },
        { name (P::kompressor), P::kompressor, knobBox (c + 12.0f * u, 63.0f * u), Palette::blue },
        { name (P::mix), P::mix, knobBox (c + 30.0f * u, 63.0f * u), Palette::blue },
        { name (P::feedbackAttack), P::feedbackAttack, knobBox (c + 12.0f * u, 53.0f * u), Palette::amber },
        { name (P::feedbackDecay), P::feedbackDecay, knobBox (c + 30.0f * u, 53.0f * u), Palette::amber },
        { name (P::feedbackAmount), P::feedbackAmount, knobBox (c + 12.0f * u, 43.0f * u), Palette::amber },
        { "ENGINE MODE", P::mode, modeBox (c + 12.0f * u, 33.0f * u), Palette::accentRed },
        { "FILTER MODE", P::filterType, modeBox (c + 30.0f * u, 33.0f * u), Palette::accentRed },
        { name (P::filterFrequency), P::filterFrequency, modeBox (c + 4.0f * u, 23.0f * u), Palette::accentRed },
        { name (P::filterResonance), P::filterResonance, modeBox (c + 22.0f * u, 23.0f * u), Palette::accentRed },
    };

    // A box that reaches under the crossover display keeps to its right.
    const auto display = crossoverDisplay->getBounds().toFloat().translated (0.0f, (float) -face.top);
    // Moving the left edge keeps the right one, so the right-justified texts stay where they are.
    // With the display ending at c + 11u, the filter frequency box, which starts at c + 4u,
    // shrinks from 17 to 10 units.
    for (auto& text : texts)
        if (text.box.intersects (display))
            text.box = text.box.withLeft (display.getRight());
    return texts;
}

// The names take the fade colour while the values keep their own, so values are at full strength
// during a fade.
void ZarvelinOruAudioProcessorEditor::paintKnobTexts (juce::Graphics& g, float c, float u)
{
    const auto nameFont = fontOn (mediumTypeface, 2.0f * u);
    const auto valueFont = fontOn (mediumTypeface, 4.0f * u);
    const auto fade = TextFade::colour (fadeIn);
    for (const auto& text : knobTexts (c, u))
    {
        drawText (g, text.name, nameFont, fade, text.box, juce::Justification::topRight);
        drawText (g, processor.getParameterText (text.valueParameter), valueFont, text.valueColour, text.box,
                  juce::Justification::bottomRight);
    }
}

// Each pair is a height and a right end in units; the lines share the left end c + 12u.
void ZarvelinOruAudioProcessorEditor::paintDividers (juce::Graphics& g, float c, float u)
{
    g.setColour (Palette::darkBackground);
    const std::pair<float, float> lines[] = { { 21.0f, 48.0f }, { 31.0f, 30.0f }, { 41.0f, 48.0f }, { 61.0f, 48.0f } };
    for (const auto& [y, rightUnits] : lines)
        g.drawHorizontalLine ((int) (y * u), c + 12.0f * u, c + rightUnits * u);
}

// Uses the button's bounds as the text box, moved into face coordinates because the origin is
// already shifted. The colour tells whether the preset viewer is showing, so opening or closing it
// changes this area too.
void ZarvelinOruAudioProcessorEditor::paintPresetName (juce::Graphics& g, float u)
{
    drawText (g, processor.currentPresetName, fontOn (mediumTypeface, times (2.5, u)),
              presetViewer->isVisible() ? Palette::orange : Palette::lightText,
              presetNameButton.getBounds().toFloat().translated (0.0f, (float) -face.top),
              juce::Justification::centred);
}

namespace
{
// The pixels a text drawn in the box can touch: glyphs may reach a little past their box.
juce::Rectangle<int> inkArea (juce::Rectangle<float> box, int top)
{
    return box.getSmallestIntegerContainer().expanded (2).translated (0, top);
}

// Joining the colour to the text makes an entry differ when the fade alone has moved.
juce::String shown (const juce::String& text, juce::Colour colour)
{
    return text + "|" + colour.toString();
}
} // namespace

// Everything the editor's own paint draws that can change, each with the area it is drawn in, in
// the same boxes as the paint above.
void ZarvelinOruAudioProcessorEditor::addPaintedContent (FrameContent& content)
{
    const float u = unit;
    const float c = (float) centreX;
    const auto fade = TextFade::colour (fadeIn);
    using P = ParameterManager;
    const bool multiband = processor.parameterManager->getDspValue (P::mode) == 0.0f;

    float x = c - 48.0f * u;
    for (int band = 0; band < numBands; ++band, x += 20.0f * u)
    {
        const auto boxes = BandBoxTexts::at (x, u);
        content.add (inkArea (boxes.label, face.top), shown (bandLabels[multiband ? band : band + 3], fade));
        // The engine text has a fixed colour, so the text alone identifies it.
        content.add (inkArea (boxes.engine, face.top), processor.getParameterText (P::lowEngine + band));
        for (size_t knob = 0; knob < 3; ++knob)
            content.add (inkArea (boxes.captions[knob], face.top),
                         shown (processor.getEngineKnobCaption (P::lowKnob1 + band * P::parametersPerBand + (int) knob),
                                fade));
    }

    // Name and value share a box and so share an entry. Only the name needs its colour recorded,
    // as the value's colour is fixed per row.
    for (const auto& text : knobTexts (c, u))
        content.add (inkArea (text.box, face.top), shown (text.name, fade) + processor.getParameterText (text.valueParameter));

    // Rebuilds the area of the word that paint() draws, with the same truncation to whole pixels,
    // going from baseline to top by the ascent.
    const auto feedbackFont = fontOn (mediumTypeface, times (2.5, u));
    const juce::Rectangle<float> feedback ((float) (int) (c + 40.0f * u), (float) (int) (45.0f * u) - feedbackFont.getAscent(),
                                           feedbackFont.getStringWidthFloat ("FEEDBACK"), feedbackFont.getHeight());
    // The word itself is constant, so the fade colour is what this entry tracks.
    content.add (inkArea (feedback, face.top), shown ({}, fade));

    // These bounds are already in component coordinates, so face.top is not added.
    content.add (presetNameButton.getBounds(),
                 shown (processor.currentPresetName, presetViewer->isVisible() ? Palette::orange : Palette::lightText));
    addMeterContent (content, c, u);
}

// Each meter's column, from the top of a full stroke to the bottom of an empty one, with room for
// the rounded caps and the joint where the stroke turns back.
void ZarvelinOruAudioProcessorEditor::addMeterContent (FrameContent& content, float c, float u)
{
    // Takes fresh readings and leaves meterLevels alone, which holds what the last paint drew.
    const auto levels = MeterReadings::toLevels (MeterReadings::read (processor));
    for (size_t meter = 0; meter < MeterReadings::count; ++meter)
    {
        const float x = c + 20.0f * u + MeterReadings::unitsRightOfStart ((MeterReadings::Index) meter) * u;
        // Two units wide and centred on the stroke, from 8 to 20 units below the top of the face.
        const juce::Rectangle<float> column (x - u, 8.0f * u, 2.0f * u, 12.0f * u);
        // The stroke's end decides its pixels; a level decaying below the end's precision moves nothing.
        const auto end = MeterReadings::strokeEnd ((MeterReadings::Index) meter, levels, u);
        content.add (inkArea (column, face.top), FrameContent::exactly (end));
    }
}

// The children the editor's frame refreshes: the knobs and power switches show the values the
// timer re-reads, the crossover display the band gains, crossovers and switches it reads.
void ZarvelinOruAudioProcessorEditor::addChildContent (FrameContent& content)
{
    // The exact value is recorded, so even a change too small to alter a printed text shows up.
    for (const auto& knob : knobs)
        content.add (knob.getBounds(), FrameContent::exactly (knob.getValue()));
    for (const auto& button : powerButtons)
        content.add (button.getBounds(), button.getToggleState() ? "on" : "off");
    content.add (crossoverDisplay->getBounds(), crossoverDisplay->describeShownValues());
}

// Takes a snapshot without drawing or changing the editor. Successive calls add their entries in
// the same order, painted items before children.
FrameContent ZarvelinOruAudioProcessorEditor::captureContent()
{
    FrameContent content;
    addPaintedContent (content);
    addChildContent (content);
    return content;
}
