// Rebuilding the preset browser's tree from the disk: the factory library, and a large library of
// 5,000 presets in 50 folders.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/browser/PresetViewer.h"
#include "preset_test_support.h"

#include <benchmark/benchmark.h>

namespace
{
// Both benchmarks run through here, so they differ only in the folder they hand over. Filling that
// folder happens before this call and stays out of the timing.
void rebuildOver (benchmark::State& state, const juce::File& folder)
{
    ZarvelinOruAudioProcessor processor;
    processor.presetFolder = folder;
    // The viewer is given references to the processor and this component, so both are declared
    // before it and are destroyed after it.
    juce::Component editor;
    PresetViewer viewer (processor, &editor, &processor.presetFolder);
    viewer.setBounds (0, 0, 700, 600);

    for (auto _ : state)
    {
        // The layout pass is timed together with the rebuild, so the result covers both steps.
        viewer.rebuild();
        viewer.resized();
    }

    state.counters["presets"] = viewer.presetCount;
}

void BM_RebuildFactoryLibrary (benchmark::State& state)
{
    // Constructing this processor is what puts the factory presets on disk; it stays alive while
    // its folder is passed by reference.
    ZarvelinOruAudioProcessor installer;
    rebuildOver (state, installer.presetFolder);
}
BENCHMARK (BM_RebuildFactoryLibrary)->Unit (benchmark::kMillisecond);

void BM_RebuildLargeLibrary (benchmark::State& state)
{
    preset_test::TemporaryFolder library;
    ZarvelinOruAudioProcessor writer;

    for (int folder = 0; folder < 50; ++folder)
    {
        const auto dir = library.folder.getChildFile ("Folder " + juce::String (folder));
        dir.createDirectory();

        for (int preset = 0; preset < 100; ++preset)
        {
            // One parameter changes per file and the writer is never reset, so the changes pile
            // up: preset 40 sets parameter 9 to 0.40 on top of what presets 0 to 39 left behind.
            writer.setParameter (preset % 31, (float) preset / 100.0f);
            writer.savePresetFile (dir.getChildFile ("Preset " + juce::String (preset) + ".vnpreset"));
        }
    }

    rebuildOver (state, library.folder);
}
BENCHMARK (BM_RebuildLargeLibrary)->Unit (benchmark::kMillisecond);
} // namespace
