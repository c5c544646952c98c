// The editor's cost: one full paint (face, children and grip) into an image, an idle timer tick,
// and opening the window.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/ZarvelinOruAudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void paintEditor (benchmark::State& state)
{
    ZarvelinOruAudioProcessor processor;
    processor.editorWidth = (int) state.range (0);
    processor.editorHeight = (int) state.range (1);
    ZarvelinOruAudioProcessorEditor editor (processor);
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();
    // An opaque window's backing image on Linux is RGB.
    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (paintEditor)->Args ({ 700, 600 })->Args ({ 2100, 1800 })->Unit (benchmark::kMillisecond);

// One timer tick's work when nothing changed: what an open, idle window costs per frame.
void idleTick (benchmark::State& state)
{
    ZarvelinOruAudioProcessor processor;
    ZarvelinOruAudioProcessorEditor editor (processor);
    for (int tick = 0; tick < 20; ++tick)
        editor.timerCallback();

    for (auto _ : state)
    {
        editor.advanceFrame();
        benchmark::DoNotOptimize (editor.takeChangedAreas());
    }
}
BENCHMARK (idleTick)->Unit (benchmark::kMicrosecond);

void openEditor (benchmark::State& state)
{
    ZarvelinOruAudioProcessor processor;
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
}
BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);
} // namespace
