#pragma once

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The crossover and band-level display: three band shapes whose heights are the band gains and
// whose borders sit at the two crossover frequencies. Dragging a band sets its gain, dragging a
// border sets a crossover frequency. Every value is read from the processor when painted.
class Krossover : public juce::Component
{
public:
    explicit Krossover (ZarvelinOruAudioProcessor& processor);
    ~Krossover() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The values a paint now would show (band gains, crossovers, which bands are on), as a text
    // that differs whenever the picture does.
    juce::String describeShownValues() const;

private:
    enum DragTarget
    {
        lowBand = 0,
        midBand = 1,
        highBand = 2,
        lowBorder = 3,
        highBorder = 4,
        noTarget = 5
    };

    void readValues();
    void updateGeometry();
    float bandTop (float normalisedGain) const;
    void paintBand (juce::Graphics& g, const juce::Path& shape, int activeParameter);
    juce::Path lowBandShape() const;
    juce::Path midBandShape() const;
    juce::Path highBandShape() const;
    void paintTexts (juce::Graphics& g);
    void send (int parameterIndex, float value);

    float lowGain = 0.0f;
    float midGain = 0.0f;
    float highGain = 0.0f;
    float lowCrossover = 0.0f;
    float highCrossover = 0.0f;
    juce::Colour activeColour = Palette::activeBand;
    ZarvelinOruAudioProcessor* processor;
    int dragTarget = noTarget;
    float lowTravelStart = 0.0f;
    float lowLineX = 0.0f;
    float highLineX = 0.0f;
    float highTravelEnd = 0.0f;
    float displayUnit = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Krossover)
};
