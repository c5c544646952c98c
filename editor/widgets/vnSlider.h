#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary knob that remembers the parameter it shows and sets; the look-and-feel draws it.
class vnSlider : public juce::Slider
{
public:
    vnSlider() = default;
    ~vnSlider() override;

    int parameterIndex = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (vnSlider)
};
