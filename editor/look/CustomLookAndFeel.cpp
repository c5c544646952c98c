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

juce::Path arc (float cx, float cy, float radius, float fromAngle, float toAngle)
{
    juce::Path path;
    path.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    return path;
}
} // namespace

CustomLookAndFeel::CustomLookAndFeel() : typeface (EmbeddedTypefaces::loadMedium())
{
    setColourTable();
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

void CustomLookAndFeel::setColourTable()
{
    setColour (juce::PopupMenu::backgroundColourId, Palette::darkBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::accentRed.withAlpha ((juce::uint8) 0x80));
    setColour (juce::PopupMenu::textColourId, Palette::lightText);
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
    return typeface;
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return juce::Font (24.0f);
}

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
    strokeLine (g, cx, cy, cx, ((float) y + sliderPos) * 0.95f, 3.0f);
}

void CustomLookAndFeel::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider&)
{
}

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle,
                                          float rotaryEndAngle, juce::Slider& slider)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto thickness = 0.075f * w;
    const auto radius = (float) juce::jmin (width / 2, height / 2) - thickness;
    const auto cx = (float) x + 0.5f * w;
    const auto cy = (float) y + 0.5f * h;
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const juce::PathStrokeType roundedStroke (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);

    juce::Path body;
    body.addEllipse ((float) x + 0.01f * w, (float) y + 0.01f * w, w - 0.02f * w, h - 0.02f * w);
    body.applyTransform (juce::AffineTransform::scale (0.65f, 0.65f, cx, cy));
    g.setColour (Palette::outerBackground.withAlpha ((juce::uint8) 0x40));
    g.fillPath (body);
    g.setColour (Palette::grey);
    g.strokePath (body, { 0.01f * w, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded });

    g.setColour (fill.withAlpha ((juce::uint8) 0x1a));
    g.strokePath (arc (cx, cy, radius, rotaryStartAngle, rotaryEndAngle), roundedStroke);

    g.setColour (outline);
    g.strokePath (arc (cx, cy, radius, rotaryStartAngle, angle), roundedStroke);

    auto pointer = arc (cx, cy, radius, angle - 0.1f, angle + 0.1f);
    pointer.applyTransform (juce::AffineTransform::scale (0.55f, 0.55f, cx, cy));
    g.setColour (fill.withAlpha ((juce::uint8) 0x80));
    g.strokePath (pointer, { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });
}
