/*
 * Supplies the plug-in's typeface, default colours and slider drawing to the framework. The
 * constructor loads the typeface once and fills the colour table; after that the framework calls
 * the overrides as components paint. Linear sliders are stroked directly, while knobs get their
 * shapes from a cache of outlines and are only filled here.
 */
#include "editor/look/CustomLookAndFeel.h"

#include "editor/look/EmbeddedTypefaces.h"
#include "editor/look/Palette.h"

namespace
{
const juce::Colour linearSliderLineColour { 0xff4b3c3c };

void strokeLine (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness)
{
    juce::Path line;
    line.startNewSubPath (x1, y1);
    line.lineTo (x2, y2);
    g.strokePath (line, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded });
}
} // namespace

CustomLookAndFeel::CustomLookAndFeel() : typeface (EmbeddedTypefaces::loadMedium())
{
    setColourTable();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

// These are fallbacks: a colour set on a component itself wins, as with the transparent list
// background in PresetViewerColumn.
void CustomLookAndFeel::setColourTable()
{
    setColour (juce::PopupMenu::backgroundColourId, Palette::darkBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accentRed.withAlpha ((juce::uint8) 0x80));
    setColour (juce::PopupMenu::textColourId, Palette::lightText);
    // Same text colour as an ordinary item, so the highlighted background alone marks the current
    // one.
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::lightText);
    setColour (juce::AlertWindow::backgroundColourId, Palette::darkBackground);
    setColour (juce::AlertWindow::textColourId, Palette::dimText);
    setColour (juce::PropertyComponent::labelTextColourId, Palette::accentRed.withAlpha ((juce::uint8) 0x80));
    setColour (juce::ScrollBar::thumbColourId, Palette::dimText);
    setColour (juce::ResizableWindow::backgroundColourId, Palette::darkBackground);
    setColour (juce::TextEditor::backgroundColourId, Palette::darkBackground);
    setColour (juce::ListBox::backgroundColourId, Palette::darkBackground);
    setColour (juce::TextButton::buttonColourId, Palette::darkBackground);
    setColour (juce::Label::textColourId, Palette::lightText);
}

juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    // The requested font's name and style are ignored. Handing out the shared pointer avoids
    // building a new typeface object for each request.
    return typeface;
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return juce::Font (24.0f);
}

// Draws a cross through the middle of the area and a thick line from its centre towards the slider
// position. The style is not looked at: the value line is vertical whatever it is.
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto cx = (float) x + 0.5f * (float) width;
    const auto cy = (float) y + 0.5f * (float) height;

    g.setColour (linearSliderLineColour);
    strokeLine (g, cx, (float) y, cx, (float) (y + height), 2.0f);
    strokeLine (g, (float) x, cy, (float) (x + width), cy, 1.0f);

    g.setColour (slider.findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8) 0xff));
    // With y at 0, a height of 100 and a position of 20, the line runs from 50 to 19.
    strokeLine (g, cx, cy, cx, ((float) y + sliderPos) * 0.95f, 3.0f);
}

// Empty so that no inherited track is drawn; drawLinearSlider paints its own lines and does not
// call this.
void CustomLookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider&)
{
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle,
                                          float rotaryEndAngle, juce::Slider& slider)
{
    // Linear between the end angles: from 4 to 8 radians, a proportion of 0.25 gives 5.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    // The reference points into the cache, and a later get may clear it, so use it only within
    // this call. Colours are not part of the lookup, so knobs of equal geometry share shapes
    // whatever their colours.
    const auto& knob = knobOutlines.get (x, y, width, height, rotaryStartAngle, rotaryEndAngle, angle,
                                         g.getInternalContext().getPhysicalPixelScaleFactor());

    g.setColour (Palette::outerBackground.withAlpha ((juce::uint8) 0x40));
    g.fillPath (knob.body);
    g.setColour (Palette::grey);
    g.fillPath (knob.rim);
    g.setColour (fill.withAlpha ((juce::uint8) 0x1a));
    g.fillPath (knob.track);
    // The value arc lies over the faint track and takes the slider's outline colour; track and
    // pointer take its fill colour.
    g.setColour (outline);
    g.fillPath (knob.value);
    g.setColour (fill.withAlpha ((juce::uint8) 0x80));
    g.fillPath (knob.pointer);
}
