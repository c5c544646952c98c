/*
 * Shows the credits over a slowly waving pattern and passes a click on to the owner's callback. A
 * timer advances the one piece of shared state, the animation phase, and asks for a repaint;
 * painting only reads it.
 */
#include "editor/widgets/vnAboutSplash.h"

#include "editor/WindowVisibility.h"
#include "editor/look/Palette.h"

#include "ZarvelinVersion.h"

#include <cmath>

namespace
{
const char* const aboutText = "GUI: The Zarvelin Oru team\n"
                              "DSP: The Zarvelin Oru team\n"
                              "\n"
                              "History:\n"
                              "2008 - Zarvelin\n"
                              "2011 - Zarvelin Ekt\n"
                              "2017 - Zarvelin Oru\n"
                              "\n"
                              "\n"
                              "Copyright 2008-2026 Audio Vantorel, Inc. All rights reserved.\n"
                              "support@audiovantorel.example  www.audiovantorel.example\n"
                              "\n"
                              "Version " ZARVELIN_VERSION_TEXT;
} // namespace

vnAboutSplash::vnAboutSplash()
{
    // It fills itself: nothing under it needs painting.
    setOpaque (true);
    // In milliseconds: about 33 ticks a second, each moving the phase by 0.03, or roughly one
    // radian a second.
    startTimer (30);
}

vnAboutSplash::~vnAboutSplash() = default;

// Without a callback the click does nothing. Touch no member after the call, as the object may be
// gone.
void vnAboutSplash::mouseDown (const juce::MouseEvent&)
{
    // A copy: the handler may destroy this splash and with it onDismiss.
    if (auto dismiss = onDismiss)
        dismiss();
}

void vnAboutSplash::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (Palette::darkBackground);
    paintPattern (g, static_cast<float> (w), static_cast<float> (h));

    g.setFont (16.0f);
    g.setColour (Palette::lightText);
    // The text keeps 30 pixels clear on each side; below a width of 60 the limit stops the area
    // from turning negative.
    g.drawFittedText (aboutText, 30, 0, juce::jmax (0, w - 60), juce::jmax (0, h), juce::Justification::centred, 10);
}

void vnAboutSplash::paintPattern (juce::Graphics& g, float w, float h) const
{
    juce::Path pattern;

    for (int i = 0;; ++i)
    {
        const auto x = 5.0f + 10.0f * static_cast<float> (i);
        // Columns stand at 5, 15, 25 and so on, so a width of 400 gives 40 of them, the last at
        // 395. A width of zero gives none.
        if (! (x < w))
            break;

        const auto step = static_cast<float> (i);
        // The first end swings by a tenth of the height around the middle, the second by a fifth
        // and twice as fast in time, so the lines keep stretching, shrinking and flipping over.
        const auto y1 = h / 2.0f + 0.1f * h * std::sin (0.38f * step + animationPhase);
        const auto y2 = h / 2.0f + 0.2f * h * std::sin (2.0f * animationPhase + 0.2f * step);

        pattern.addLineSegment ({ x, y1, x, y2 }, 1.0f);
        pattern.addEllipse (x - 1.0f, y1 - 1.0f, 4.0f, 4.0f);
        pattern.addEllipse (x - 1.0f, y2 - 1.0f, 4.0f, 4.0f);
    }

    g.setColour (Palette::lightText.withAlpha ((juce::uint8) 0x1a));
    g.fillPath (pattern);
}

// The pattern stands still while the window is not on screen.
void vnAboutSplash::timerCallback()
{
    if (! WindowVisibility::isOnScreen (*this))
        return;
    // This only marks the area as dirty; the paint comes later and sees the phase advanced below.
    repaint();
    animationPhase += 0.03f;
}
