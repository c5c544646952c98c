#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button that paints only a glyph and carries the command the editor dispatches on.
class vnPresetButton : public juce::TextButton
{
public:
    enum GlyphMode
    {
        leftTriangle = 0,
        rightTriangle = 1,
        text = 2,
        nothing = 3,
        powerSymbol = 4
    };

    vnPresetButton() = default;
    ~vnPresetButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int glyphMode = 0;
    int commandId = 0;
    juce::Colour glyphColour { 0xffffffff };

private:
    void paintPowerSymbol (juce::Graphics& g, float w, float h);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (vnPresetButton)
};
