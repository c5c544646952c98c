#pragma once

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/FaceLayout.h"
#include "editor/FrameContent.h"
#include "editor/look/ScopedDefaultLookAndFeel.h"
#include "editor/widgets/vnPresetButton.h"
#include "editor/widgets/vnSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Krossover;
class PresetViewer;
class vnAboutSplash;

// The plug-in window. Every position and size is a multiple of `unit` (1/100 of the width),
// measured from the vertical centre line `centreX`.
class ZarvelinOruAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::Slider::Listener,
                                        public juce::Button::Listener,
                                        public juce::Timer
{
    // Installs the shared look-and-feel as JUCE's default for as long as any editor lives; first,
    // so that it outlives every child that draws with it.
    ScopedDefaultLookAndFeel defaultLookAndFeel;

public:
    // Shows a popup menu and returns the chosen item's result id, 0 when it is dismissed.
    using MenuRunner = std::function<int (juce::PopupMenu& menu)>;

    // The parameters up to MIX each have a knob, at their own index.
    static constexpr int numKnobs = ParameterManager::mix + 1;
    static constexpr int numBands = 3;
    static constexpr int timerPeriodMs = 33;

    explicit ZarvelinOruAudioProcessorEditor (ZarvelinOruAudioProcessor& processor);
    ~ZarvelinOruAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    // Nothing while the window is not on screen; otherwise the tick's work and a repaint of the
    // areas whose content changed since the last frame.
    void timerCallback() override;

    // The tick's work: takes the parameters-changed flag (re-reading the controls when it was
    // set), advances the captions' fade-in and recomputes the unit.
    void advanceFrame();

    // The areas whose content differs from the frame shown before, which from now on counts as
    // shown: the painted texts and meters, the knobs, the power switches and the crossover display.
    juce::RectangleList<int> takeChangedAreas();

    // The engine and filter menus run through this; the default is JUCE's synchronous show.
    MenuRunner runMenu;

    ZarvelinOruAudioProcessor& processor;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    juce::ComponentBoundsConstrainer constrainer;
    juce::Typeface::Ptr blackTypeface;
    juce::Typeface::Ptr mediumTypeface;
    std::array<vnSlider, numKnobs> knobs;
    std::array<vnPresetButton, numBands> powerButtons;
    std::array<vnPresetButton, numBands> engineButtons;
    vnPresetButton previousButton;
    vnPresetButton nextButton;
    vnPresetButton aboutButton;
    vnPresetButton modeButton;
    vnPresetButton filterTypeButton;
    juce::PopupMenu engineMenu;
    juce::PopupMenu filterMenu;
    vnPresetButton presetNameButton;
    std::unique_ptr<Krossover> crossoverDisplay;
    std::unique_ptr<PresetViewer> presetViewer;
    float unit = 0.0f;
    float fadeIn = 0.0f;
    int centreX = 0;
    std::array<float, 8> meterLevels {};
    // Open while the about splash shows; it asks to be released when clicked.
    std::unique_ptr<vnAboutSplash> aboutSplash;

private:
    void setUpKnob (int index);
    void setUpButton (vnPresetButton& button, int glyphMode, int commandId);
    void layOutKnobs (float c, float u);
    void layOutButtons (float c, float u, float faceRight);
    void coverWithOverlays();
    juce::Rectangle<int> faceBounds (int x, int y, int width, int height) const;

    void sendValue (int index, float normalisedValue);
    // Lists the names with the parameter's current choice ticked and runs the menu: the chosen
    // index, or nothing when the window was closed while the menu was open.
    std::optional<int> chooseFromMenu (juce::PopupMenu& menu, int parameter, const char* const* names, int numNames);
    void showEngineMenu (int engineParameter);
    void showFilterMenu();
    void openAboutSplash();
    void closeAboutSplash();
    void togglePresetViewer();
    void stepPreset (int delta);
    void refreshControls();

    // Painting (ZarvelinOruAudioProcessorEditorPainting.cpp)
    // The bands in MULTIBAND mode, then the stages in SERIES mode.
    static const juce::String bandLabels[6];
    struct KnobText;
    // Where the face lies in the window (at 7 : 6 the whole window).
    FaceLayout face;
    // The face's static part (background, title block, meter captions, band boxes) at the last
    // painted size and pixel scale: drawn once, then copied.
    juce::Image staticFace;
    float staticFaceScale = 0.0f;
    // What the window shows, as of the last takeChangedAreas().
    FrameContent shownContent;
    FrameContent captureContent();
    void addPaintedContent (FrameContent& content);
    void addMeterContent (FrameContent& content, float c, float u);
    void addChildContent (FrameContent& content);
    std::vector<KnobText> knobTexts (float c, float u);
    void paintStaticFace (juce::Graphics& g, float c, float u);
    void paintBackground (juce::Graphics& g, float c, float u);
    void paintTitleBlock (juce::Graphics& g, float c, float u);
    void paintBandBoxFrames (juce::Graphics& g, float c, float u);
    void paintBandBoxes (juce::Graphics& g, float c, float u);
    void paintKnobTexts (juce::Graphics& g, float c, float u);
    void paintDividers (juce::Graphics& g, float c, float u);
    void paintPresetName (juce::Graphics& g, float u);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZarvelinOruAudioProcessorEditor)
};
