// Runs the editor benchmarks with the framework's GUI side up (this thread is the message thread)
// and the configuration folder in a temporary folder, so the preset folder the processors install
// into is a fresh one.

#include "preset_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    preset_test::TemporaryFolder configFolder;
    preset_test::ScopedConfigHome configHome (configFolder.folder);
    juce::ScopedJuceInitialiser_GUI gui;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::Typeface::clearTypefaceCache();
    return 0;
}
