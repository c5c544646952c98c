/*
 * Replaces the stock button drawing with a single glyph chosen by glyphMode. Triangles and text
 * share a colour that hovering makes opaque, while the power symbol sets its own from the toggle
 * state. The pressed state is ignored.
 */
#include "editor/widgets/vnPresetButton.h"

vnPresetButton::~vnPresetButton() = default;

void vnPresetButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setFont (16.0f);
    g.setColour (glyphColour.withAlpha (static_cast<juce::uint8> (shouldDrawButtonAsHighlighted ? 0xff : 0x80)));

    // glyphMode is a plain int, so a value outside the enum ends in the default case and draws
    // nothing.
    switch (glyphMode)
    {
        case leftTriangle:
        {
            juce::Path triangle;
            triangle.startNewSubPath (0.0f, h / 2.0f);
            triangle.lineTo (w, 0.0f);
            triangle.lineTo (w, h);
            triangle.closeSubPath();
            g.fillPath (triangle);
            break;
        }
        case rightTriangle:
        {
            juce::Path triangle;
            triangle.startNewSubPath (w, h / 2.0f);
            triangle.lineTo (0.0f, h);
            triangle.lineTo (0.0f, 0.0f);
            triangle.closeSubPath();
            g.fillPath (triangle);
            break;
        }
        case text:
            g.drawText (getButtonText(), juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);
            break;
        case powerSymbol:
            paintPowerSymbol (g, w, h);
            break;
        default:
            break;
    }
}

void vnPresetButton::paintPowerSymbol (juce::Graphics& g, float w, float h)
{
    g.setColour (getToggleState() ? glyphColour : glyphColour.withAlpha (static_cast<juce::uint8> (0x40)));

    juce::Path symbol;
    // The arc runs clockwise from 0.8 to 5.5 radians, which leaves a gap of about 90 degrees at
    // the top for the stem.
    symbol.addCentredArc (w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, 0.0f, 0.8f, 5.5f, true);
    symbol.startNewSubPath (w / 2.0f, w / 2.0f);
    symbol.lineTo (w / 2.0f, 0.0f);
    // Scaling comes before stroking, so the line stays 2 thick. In a 20 by 20 button the radius
    // shrinks from 10 to 5.5.
    symbol.applyTransform (juce::AffineTransform::scale (0.55f, 0.55f, w / 2.0f, w / 2.0f));

    g.strokePath (symbol, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
