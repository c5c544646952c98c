// zarvelin_host: loads a VST3 or VST2 plug-in, lists its parameters, applies states and preset
// files, renders audio through it and checks that its state comes back byte-identical. Run with --help for the options.

#include "DemoSignal.h"
#include "EditorCheck.h"
#include "HostOptions.h"
#include "PluginHosting.h"
#include "PresetApplication.h"
#include "Rendering.h"
#include "StateCheck.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>

namespace
{
// Six significant digits without trailing zeros: 0.5 stays "0.5" and 0.123456789 becomes
// "0.123457".
juce::String formatNumber (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", value);
    return text;
}

// A level of 0.5 gives "0.5 (-6.02 dBFS)". Zero has no logarithm, so silence is printed as -inf.
juce::String formatLevel (double level)
{
    const auto decibels = level > 0.0 ? juce::String (20.0 * std::log10 (level), 2) : juce::String ("-inf");
    return formatNumber (level) + " (" + decibels + " dBFS)";
}

void printLevels (const juce::String& label, const juce::AudioBuffer<float>& signal)
{
    const auto levels = measureLevels (signal);
    std::cout << label << " peak " << formatLevel (levels.peak) << ", rms " << formatLevel (levels.rms) << "\n";
}

// The count comes from the caller and leaves out the bypass parameter, which is why that one gets
// a line of its own.
void printIdentity (juce::AudioPluginInstance& plugin, size_t numParameters)
{
    const auto description = plugin.getPluginDescription();
    std::cout << "plugin: " << plugin.getName() << "\n"
              << "format: " << description.pluginFormatName << "\n"
              << "manufacturer: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "parameters: " << numParameters << "\n";
    if (auto* bypass = plugin.getBypassParameter())
        std::cout << "wrapper bypass parameter: " << bypass->getName (64) << "\n";
}

// The printed index is the one --set takes, because applySettings indexes the same list.
void printParameters (const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    for (size_t i = 0; i < parameters.size(); ++i)
        std::cout << "parameter " << i << ": \"" << parameters[i]->getName (64) << "\" value "
                  << formatNumber (parameters[i]->getValue()) << " default "
                  << formatNumber (parameters[i]->getDefaultValue()) << " text \""
                  << parameters[i]->getCurrentValueAsText() << "\"\n";
}

// Stops at the first index outside the list; settings before it have already been applied by then.
bool applySettings (const std::vector<ParameterSetting>& settings,
                    const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    for (const auto& setting : settings)
    {
        if (! juce::isPositiveAndBelow (setting.index, (int) parameters.size()))
        {
            std::cerr << "no parameter " << setting.index << "\n";
            return false;
        }
        parameters[(size_t) setting.index]->setValue (setting.normalisedValue);
    }
    return true;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& signal, double& sampleRate)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // The reader takes over the stream, and with `true` the stream is deleted even if no reader
    // can be made, hence the release here.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    // AudioBuffer counts samples in an int, so a longer file is refused before the casts below
    // could cut its length.
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;
    signal.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    sampleRate = reader->sampleRate;
    return reader->read (&signal, 0, signal.getNumSamples(), 0, true, true);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& signal, double sampleRate)
{
    // An output stream on an existing file starts at its end, so without this the new WAV would be
    // appended to the old one.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) signal.getNumChannels(), 32, {}, 0));
    // When no writer is made the stream still belongs to `stream`, which closes it on return. That
    // is why release comes after this test.
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples());
}

// Inputs with more than two channels also get stereo; render then drops the extra ones through
// matchChannels.
BusLayoutChoice defaultLayout (int numInputChannels)
{
    return numInputChannels == 1 ? BusLayoutChoice::monoToMono : BusLayoutChoice::stereoToStereo;
}

// The four lines are printed whether or not the check passes, so a mismatch shows which part of it
// failed.
int reportStateCheck (juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    const auto result = checkStateRoundTrip (plugin, parameters);
    std::cout << "state: " << result.stateSize << " bytes\n"
              << "state after editing every parameter: " << (result.changedByEditing ? "changed" : "unchanged") << "\n"
              << "state after restore: " << (result.identicalAfterRestore ? "byte-identical" : "differs") << "\n"
              << "parameters not restored: " << result.valuesNotRestored << "\n";
    return result.passed() ? exitSuccess : exitStateMismatch;
}

struct InputSignal
{
    // Two channels and no samples: when no input is loaded, defaultLayout still arrives at stereo.
    juce::AudioBuffer<float> samples { 2, 0 };
    double sampleRate = 48000.0;
    juce::String source = "demo signal";
};

// Without an output file nothing is loaded, even if --input was given, and the demo rate is kept
// for creating the plug-in. A WAV that is read replaces that rate with its own.
int loadInput (const HostOptions& options, InputSignal& input)
{
    input.sampleRate = options.demoSampleRate;
    if (options.outputFile == juce::File())
        return exitSuccess;
    if (options.inputFile == juce::File())
    {
        input.samples = makeDemoSignal (input.sampleRate, options.demoSeconds);
        return exitSuccess;
    }
    input.source = options.inputFile.getFullPathName();
    if (readWav (options.inputFile, input.samples, input.sampleRate))
        return exitSuccess;
    std::cerr << "cannot read WAV file " << input.source << "\n";
    return exitFileError;
}

int applyLayout (juce::AudioPluginInstance& plugin, BusLayoutChoice layout)
{
    const auto accepted = applyBusLayout (plugin, layout);
    std::cout << "layout: " << getLayoutName (layout) << (accepted ? " accepted" : " refused") << "\n";
    return accepted ? exitSuccess : exitLayoutRefused;
}

int loadState (juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& parameters,
               const juce::File& file)
{
    juce::MemoryBlock state;
    if (! file.loadFileAsData (state))
    {
        std::cerr << "cannot read " << file.getFullPathName() << "\n";
        return exitFileError;
    }
    if (! restoreFormatState (plugin, parameters, state))
    {
        std::cerr << "state not restored: the plug-in did not take " << file.getFullPathName()
                  << " (a preset file is applied with --preset)\n";
        return exitStateMismatch;
    }
    std::cout << "state restored from: " << file.getFullPathName() << "\n";
    return exitSuccess;
}

int applyPreset (const std::vector<juce::AudioProcessorParameter*>& parameters, const juce::File& file)
{
    const auto preset = readPresetFile (file, (int) parameters.size());
    if (! preset)
    {
        std::cerr << "not a preset file: " << file.getFullPathName() << "\n";
        return exitFileError;
    }
    applyPresetValues (*preset, parameters);
    std::cout << "preset: " << preset->name << "\n";
    return exitSuccess;
}

int dumpState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    const auto state = getFormatState (plugin);
    if (! file.replaceWithData (state.getData(), state.getSize()))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return exitFileError;
    }
    std::cout << "state file: " << file.getFullPathName() << "\n";
    return exitSuccess;
}

void printHeapCalls (const HeapCalls& calls, int numSamples, int blockSize)
{
    const auto countedBlocks = std::max (0, (numSamples + blockSize - 1) / blockSize - warmUpBlocks);
    std::cout << "heap calls in processBlock after " << warmUpBlocks << " blocks: " << calls.allocations
              << " allocations, " << calls.frees << " frees in " << countedBlocks << " blocks\n";
}

int render (juce::AudioPluginInstance& plugin, const InputSignal& input, BusLayoutChoice layout,
            const HostOptions& options)
{
    const auto channels = getChannels (layout);
    const auto samples = matchChannels (input.samples, channels.inputs);
    plugin.prepareToPlay (input.sampleRate, options.blockSize);
    HeapCalls heapCalls;
    const auto output = renderThrough (plugin, samples, channels.outputs, options.blockSize, heapCalls);
    plugin.releaseResources();
    if (options.countHeapCalls)
        printHeapCalls (heapCalls, samples.getNumSamples(), options.blockSize);

    std::cout << "source: " << input.source << ", " << samples.getNumChannels() << " channel(s), "
              << input.sampleRate << " Hz, " << samples.getNumSamples() << " samples\n";
    printLevels ("input:", samples);
    printLevels ("output:", output);
    printLevels ("change:", subtractInput (output, samples));

    if (! writeWav (options.outputFile, output, input.sampleRate))
    {
        std::cerr << "cannot write WAV file " << options.outputFile.getFullPathName() << "\n";
        return exitFileError;
    }
    std::cout << "output file: " << options.outputFile.getFullPathName() << "\n";
    return exitSuccess;
}

void printSize (const char* label, const EditorSize& size)
{
    std::cout << label << " " << size.width << "x" << size.height << "\n";
}

int checkEditor (juce::AudioPluginInstance& plugin, const HostOptions& options)
{
    if (options.openEditor)
    {
        const auto size = openAndCloseEditor (plugin);
        if (! size)
            return exitEditorFailed;
        printSize ("editor:", *size);
    }
    if (options.editorDrag)
    {
        const auto dragged = dragEditorCorner (plugin, options.editorDrag->x, options.editorDrag->y);
        if (! dragged)
            return exitEditorFailed;
        printSize ("editor after drag:", *dragged);
        // A fresh editor on the same instance: its size shows whether the plug-in kept the dragged
        // size or went back to another one.
        const auto reopened = openAndCloseEditor (plugin);
        if (! reopened)
            return exitEditorFailed;
        printSize ("editor reopened:", *reopened);
    }
    return exitSuccess;
}

// The second instance is loaded from the same file but gets none of the layout, state or settings
// given to the first. cycleEditors has closed the editors by the time it returns, so `second` can
// be destroyed safely after them.
int cycleTwoEditors (juce::AudioPluginFormatManager& formats, juce::AudioPluginInstance& plugin,
                     const HostOptions& options, double sampleRate)
{
    juce::String error;
    const auto second = loadPlugin (formats, options.pluginFile, sampleRate, options.blockSize, error);
    if (second == nullptr)
    {
        std::cerr << "cannot load a second instance: " << error << "\n";
        return exitLoadFailed;
    }
    if (! cycleEditors ({ &plugin, second.get() }, options.editorCycles))
        return exitEditorFailed;
    std::cout << "editor cycles: " << options.editorCycles << "\n";
    return exitSuccess;
}

int run (const HostOptions& options)
{
    InputSignal input;
    if (const auto code = loadInput (options, input); code != exitSuccess)
        return code;

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());
    juce::String error;
    const auto plugin = loadPlugin (formats, options.pluginFile, input.sampleRate, options.blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load plug-in: " << error << "\n";
        return exitLoadFailed;
    }
    const auto parameters = getPluginParameters (*plugin);
    printIdentity (*plugin, parameters.size());

    const auto rendering = options.outputFile != juce::File();
    const auto layout = options.layout.value_or (defaultLayout (input.samples.getNumChannels()));
    if (options.layout || rendering)
        if (const auto code = applyLayout (*plugin, layout); code != exitSuccess)
            return code;

    if (options.stateLoadFile != juce::File())
        if (const auto code = loadState (*plugin, parameters, options.stateLoadFile); code != exitSuccess)
            return code;

    if (options.presetFile != juce::File())
        if (const auto code = applyPreset (parameters, options.presetFile); code != exitSuccess)
            return code;

    if (! applySettings (options.settings, parameters))
        return exitUsage;
    if (options.listParameters)
        printParameters (parameters);

    if (rendering)
        if (const auto code = render (*plugin, input, layout, options); code != exitSuccess)
            return code;

    if (options.stateDumpFile != juce::File())
        if (const auto code = dumpState (*plugin, options.stateDumpFile); code != exitSuccess)
            return code;

    if (const auto code = checkEditor (*plugin, options); code != exitSuccess)
        return code;
    if (options.editorCycles > 0)
        if (const auto code = cycleTwoEditors (formats, *plugin, options, input.sampleRate); code != exitSuccess)
            return code;

    return options.checkState ? reportStateCheck (*plugin, parameters) : exitSuccess;
}
} // namespace

// Parses before JUCE is started, so --help and bad arguments are answered without the GUI
// framework. Usage goes to the error stream after a mistake and to standard output when asked for.
int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    HostOptions options;
    if (const auto problem = parseHostOptions (arguments, options))
    {
        std::cerr << "zarvelin_host: " << *problem << "\n" << getUsageText();
        return exitUsage;
    }
    if (options.showHelp)
    {
        std::cout << getUsageText();
        return exitSuccess;
    }

    // Starts JUCE's message handling, which the editor steps depend on, and shuts it down on
    // leaving main. By then run has returned and its plug-ins and windows are gone.
    const juce::ScopedJuceInitialiser_GUI framework;
    return run (options);
}
