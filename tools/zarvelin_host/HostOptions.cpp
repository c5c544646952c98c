/*
 * Turns the command line into a HostOptions and holds the texts that describe it. The parser walks
 * the arguments once, takes a value along with each option listed in valueOptions, and stops at
 * the first problem with a message for the user. Rules that involve more than one option, or the
 * final value of one, are checked after the walk, so the order of the options does not matter for
 * them.
 */
#include "HostOptions.h"

#include "HeapCallCount.h"

namespace
{
// Read in both directions: parseLayout goes from name to layout, getLayoutName from layout to
// name. A new layout needs an entry here and a case in getChannels.
const std::pair<const char*, BusLayoutChoice> layoutNames[] = {
    { "mono-mono", BusLayoutChoice::monoToMono },
    { "mono-stereo", BusLayoutChoice::monoToStereo },
    { "stereo-stereo", BusLayoutChoice::stereoToStereo },
    { "stereo-mono", BusLayoutChoice::stereoToMono },
};

std::optional<BusLayoutChoice> parseLayout (const juce::String& text)
{
    for (const auto& [name, layout] : layoutNames)
        if (text == name)
            return layout;
    return std::nullopt;
}

// An option that reads a value has to be listed here as well as handled in parseHostOptions.
// Without the entry its value would be empty, and the text after it would be parsed as an argument
// of its own.
const juce::StringArray valueOptions { "--set", "--layout", "--render", "--input", "--seconds",
                                       "--sample-rate", "--block-size", "--dump-state", "--load-state", "--preset",
                                       "--editor-drag", "--editor-cycles" };

// Looks at the characters alone, so 1e-3 and -20 pass while abc and an empty text do not. Range
// checks and the conversion are left to the callers.
bool isNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789.-+eE");
}

// Splits at the first equals sign: 3=0.25 gives index 3 and value 0.25. Whether the plug-in has a
// parameter of that index is not checked here, nor is the range of the value.
std::optional<ParameterSetting> parseSetting (const juce::String& text)
{
    const auto indexText = text.upToFirstOccurrenceOf ("=", false, false);
    const auto valueText = text.fromFirstOccurrenceOf ("=", false, false);
    // The index takes digits alone, which rules out a sign. The test for emptiness is needed
    // because containsOnly holds for an empty text. With no equals sign the value text is empty,
    // and isNumber turns it down.
    if (! indexText.containsOnly ("0123456789") || indexText.isEmpty() || ! isNumber (valueText))
        return std::nullopt;
    return ParameterSetting { indexText.getIntValue(), valueText.getFloatValue() };
}

// A relative path counts from the working directory; an absolute one is taken as it is.
juce::File toFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

BusLayoutChannels getChannels (BusLayoutChoice layout)
{
    switch (layout)
    {
        case BusLayoutChoice::monoToMono: return { 1, 1 };
        case BusLayoutChoice::monoToStereo: return { 1, 2 };
        case BusLayoutChoice::stereoToStereo: return { 2, 2 };
        case BusLayoutChoice::stereoToMono: return { 2, 1 };
    }
    // Reached just for a value outside the enumerators; stereo is the fallback.
    return { 2, 2 };
}

// Gives the spelling that --layout accepts, or an empty text for a layout missing from the table.
juce::String getLayoutName (BusLayoutChoice layout)
{
    for (const auto& [name, choice] : layoutNames)
        if (choice == layout)
            return name;
    return {};
}

juce::String getUsageText()
{
    // The defaults quoted here repeat the initial values in HostOptions, and the exit codes repeat
    // HostExitCode, so they have to be changed together.
    return "usage: zarvelin_host PLUGIN [options]\n"
           "  PLUGIN                a .vst3 bundle or a VST2 .so\n"
           "  --params              list the parameters: index, name, normalised value and default, text\n"
           "  --set INDEX=VALUE     set a parameter to a normalised value first (repeatable)\n"
           "  --layout LAYOUT       mono-mono, mono-stereo, stereo-stereo or stereo-mono\n"
           "                        (default: from the input's channels; the demo signal is stereo)\n"
           "  --render OUT.wav      render the input through the plug-in into a 32-bit float WAV\n"
           "  --input IN.wav        the input (default: the built-in demo signal)\n"
           "  --seconds S           length of the demo signal (default 4)\n"
           "  --sample-rate HZ      sample rate of the demo signal (default 48000)\n"
           "  --block-size N        samples per processed block (default 512)\n"
           "  --count-heap-calls    with --render: count the heap allocations and frees of every\n"
           "                        processBlock call after the first two (not in sanitizer builds)\n"
           "  --check-state         get the state, edit every parameter, restore, get it again:\n"
           "                        the two states must be byte-identical\n"
           "  --dump-state FILE     write the plug-in's state as its format stores it\n"
           "  --load-state FILE     restore such a state before the settings (a VST3 also takes\n"
           "                        the state of a VST2 build); exit 4 when the plug-in does not take it\n"
           "  --preset FILE         apply a .vnpreset file after the state and before the settings,\n"
           "                        read as the plug-in opens one and set through its parameters\n"
           "  --editor              open the editor in a window, print its size, close it (needs a display)\n"
           "  --editor-drag DX,DY   open the editor, drag its resize corner by DX,DY pixels (with xdotool),\n"
           "                        print the size, close it and print the size it opens at again\n"
           "  --editor-cycles N     open and close the editors of two instances together N times\n"
           "  --help                show this text\n"
           "exit codes: 0 done, 1 bad arguments, 2 plug-in not loaded, 3 layout refused,\n"
           "            4 state not restored, 5 file not read or written, 6 editor not shown\n";
}

// Options are stored as they are read, so after a failure the struct may be partly filled. A
// repeated option overwrites the earlier value, except --set, which appends. The first argument
// that is neither an option nor an option's value names the plug-in.
std::optional<juce::String> parseHostOptions (const juce::StringArray& arguments, HostOptions& options)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto takesValue = valueOptions.contains (argument);
        if (takesValue && i + 1 >= arguments.size())
            return argument + " needs a value";
        // Advancing the index here consumes the value, so the loop does not meet it again. In
        // "--seconds 2" the 2 is taken in the same round. The next argument is taken whatever it
        // looks like, even if it starts with two dashes.
        const auto value = takesValue ? arguments[++i] : juce::String();

        if (argument == "--help")
            options.showHelp = true;
        else if (argument == "--params")
            options.listParameters = true;
        else if (argument == "--count-heap-calls")
            options.countHeapCalls = true;
        else if (argument == "--check-state")
            options.checkState = true;
        else if (argument == "--editor")
            options.openEditor = true;
        else if (argument == "--editor-drag")
        {
            // 120,80 becomes the point (120, 80). Negative distances are allowed and drag towards
            // the top left.
            const auto parts = juce::StringArray::fromTokens (value, ",", "");
            if (parts.size() != 2 || ! isNumber (parts[0]) || ! isNumber (parts[1]))
                return "--editor-drag wants DX,DY, got " + value;
            options.editorDrag = juce::Point<int> (parts[0].getIntValue(), parts[1].getIntValue());
        }
        else if (argument == "--editor-cycles")
        {
            // The test is on the integer, so 0.5 is refused too: it converts to 0.
            if (! isNumber (value) || value.getIntValue() < 1)
                return "--editor-cycles wants a positive number, got " + value;
            options.editorCycles = value.getIntValue();
        }
        else if (argument == "--set")
        {
            const auto setting = parseSetting (value);
            if (! setting)
                return "--set wants INDEX=VALUE, got " + value;
            // Settings keep the order of the command line, including several for the same index.
            options.settings.push_back (*setting);
        }
        else if (argument == "--layout")
        {
            // A failed lookup leaves the layout unset, which otherwise means that none was asked
            // for; hence the error return right after it.
            options.layout = parseLayout (value);
            if (! options.layout)
                return "unknown layout " + value;
        }
        else if (argument == "--render")
            options.outputFile = toFile (value);
        else if (argument == "--input")
            options.inputFile = toFile (value);
        else if (argument == "--dump-state")
            options.stateDumpFile = toFile (value);
        else if (argument == "--load-state")
            options.stateLoadFile = toFile (value);
        else if (argument == "--preset")
            options.presetFile = toFile (value);
        else if (argument == "--seconds" || argument == "--sample-rate" || argument == "--block-size")
        {
            // The three options share this test on the value as a double. A block size between 0
            // and 1 gets past it and is caught after the loop.
            if (! isNumber (value) || value.getDoubleValue() <= 0.0)
                return argument + " wants a positive number, got " + value;
            if (argument == "--seconds")
                options.demoSeconds = value.getDoubleValue();
            else if (argument == "--sample-rate")
                options.demoSampleRate = value.getDoubleValue();
            else
                options.blockSize = value.getIntValue();
        }
        else if (argument.startsWith ("--"))
            return "unknown option " + argument;
        else if (options.pluginFile == juce::File())
            options.pluginFile = toFile (argument);
        else
            return "more than one plug-in given: " + argument;
    }

    // Asking for help is the one case that needs no plug-in.
    if (options.pluginFile == juce::File() && ! options.showHelp)
        return juce::String ("no plug-in given");
    // Heap calls are counted around the processBlock calls of a render, so without an output file
    // there would be nothing to count.
    if (options.countHeapCalls && options.outputFile == juce::File())
        return juce::String ("--count-heap-calls needs --render");
    if (options.countHeapCalls && ! canCountHeapCalls())
        return juce::String ("--count-heap-calls: this build keeps the sanitizers' allocator and cannot count");
    // Catches a value such as 0.5, which is positive but becomes 0 as an integer. The render loop
    // advances by the block size and would never end with 0.
    if (options.blockSize < 1)
        return juce::String ("--block-size must be at least 1");
    return std::nullopt;
}
