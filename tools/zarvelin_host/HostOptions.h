/*
 * Describes one run of the host as plain data: parseHostOptions fills a HostOptions, whose initial
 * values are the defaults for whatever the command line leaves out. The layout helpers translate a
 * choice into channel counts and into its command-line name.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// Exit codes of zarvelin_host.
enum HostExitCode
{
    // The numbers are listed in the usage text, so a change here needs one there.
    exitSuccess = 0,
    exitUsage = 1,
    exitLoadFailed = 2,
    exitLayoutRefused = 3,
    exitStateMismatch = 4,
    exitFileError = 5,
    exitEditorFailed = 6
};

enum class BusLayoutChoice
{
    monoToMono,
    monoToStereo,
    stereoToStereo,
    stereoToMono
};

struct BusLayoutChannels
{
    int inputs;
    int outputs;
};

BusLayoutChannels getChannels (BusLayoutChoice layout);
juce::String getLayoutName (BusLayoutChoice layout);

struct ParameterSetting
{
    int index;
    float normalisedValue;
};

// A default-constructed File or an empty optional means that the option was not given.
struct HostOptions
{
    bool showHelp = false;
    juce::File pluginFile;
    bool listParameters = false;
    std::vector<ParameterSetting> settings;
    std::optional<BusLayoutChoice> layout;
    juce::File inputFile;   // unset: the built-in demo signal
    juce::File outputFile;  // unset: nothing is rendered
    double demoSampleRate = 48000.0;
    double demoSeconds = 4.0;
    int blockSize = 512;
    // The parser accepts this only together with outputFile.
    bool countHeapCalls = false;
    bool checkState = false;
    juce::File stateDumpFile;
    juce::File stateLoadFile;
    juce::File presetFile;
    bool openEditor = false;
    std::optional<juce::Point<int>> editorDrag;
    // 0 when no cycles were asked for; the parser itself stores 1 or more.
    int editorCycles = 0;
};

juce::String getUsageText();

// Fills `options` from the command-line arguments; on failure returns the reason.
std::optional<juce::String> parseHostOptions (const juce::StringArray& arguments, HostOptions& options);
