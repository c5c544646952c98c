#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The about screen: a moving pattern of line pairs under the credits, history and version.
// A click on it calls onDismiss; whoever owns the splash releases it there.
class vnAboutSplash : public juce::Component,
                      public juce::Timer
{
public:
    vnAboutSplash();
    ~vnAboutSplash() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    std::function<void()> onDismiss;

private:
    void paintPattern (juce::Graphics& g, float w, float h) const;

    float animationPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (vnAboutSplash)
};
