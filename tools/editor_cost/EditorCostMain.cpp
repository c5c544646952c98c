// zarvelin_editor_cost: opens a built plug-in's editor in a real window through the framework's
// plug-in hosting and reports what it costs: the processor time of the message thread (and of the
// X server, when its process id is given) with no editor open, while the window shows with silence,
// while it shows with audio playing (the meters moving), and while it is hidden (unmapped with
// xdotool), and the images painted into windows in each phase. Run by hand under an X display with a window manager (scripts/measure-editor-cost.sh).

#include "DemoSignal.h"
#include "HostWindow.h"
#include "PluginHosting.h"
#include "ThreadTimes.h"
#include "XImageUploads.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Filled once by parseOptions and then read by reference in run, measureAtSize and Measurement, so
// it must outlive them. An xServerPid of 0 means that the X server is not sampled.
struct Options
{
    juce::File plugin;
    std::vector<juce::Point<int>> sizes { { 700, 600 }, { 2100, 1800 } };
    double seconds = 10.0;
    int xServerPid = 0;
};

const char* const usage =
    "usage: zarvelin_editor_cost <plug-in> [--size WxH]... [--seconds N] [--x-server-pid PID]\n"
    "  Opens the editor at each size (default 700x600 and 2100x1800) and measures N seconds\n"
    "  (default 10) per phase: shown with silence, shown with audio playing, hidden.\n";

// Takes an option's value by advancing the index past it. An option without its value, an unknown
// option or a second plug-in path falls through to the last branch and yields nullopt, on which
// main prints the usage.
std::optional<Options> parseOptions (const juce::StringArray& arguments)
{
    Options options;
    bool sizesGiven = false;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--size" && hasValue)
        {
            const auto text = arguments[++i];
            // Only the first --size drops the default sizes; later ones add to the list in the
            // order given.
            if (! sizesGiven)
                options.sizes.clear();
            sizesGiven = true;
            options.sizes.push_back ({ text.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                                       text.fromFirstOccurrenceOf ("x", false, false).getIntValue() });
        }
        else if (argument == "--seconds" && hasValue)
            options.seconds = arguments[++i].getDoubleValue();
        else if (argument == "--x-server-pid" && hasValue)
            options.xServerPid = arguments[++i].getIntValue();
        else if (options.plugin == juce::File() && ! argument.startsWith ("--"))
            options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
        else
            return std::nullopt;
    }
    // The measuring time is a divisor in percentOfCore, so it must be positive. Text that is not a
    // number reads as 0 and is refused here too.
    if (options.plugin == juce::File() || options.seconds <= 0.0)
        return std::nullopt;
    return options;
}

// The kernel's thread id, which also names the thread's folder under /proc/self/task, so it can be
// compared with the keys of ThreadTimes. A std::thread::id could not.
int currentThreadId()
{
    return (int) syscall (SYS_gettid);
}

// Calls processBlock in real time, as a host's audio thread does: silence, or the demo signal
// looped while `playing` is set.
class AudioThread
{
public:
    // Prepares the plug-in before the thread exists, so no block reaches it unprepared. It returns
    // only once the thread has stored its id, which callers pass to Measurement straight away; 0
    // marks "not started", as no Linux thread has that id.
    explicit AudioThread (juce::AudioPluginInstance& pluginToRun) : plugin (pluginToRun)
    {
        plugin.prepareToPlay (sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
        while (threadId.load() == 0)
            std::this_thread::yield();
    }

    // Joins before releasing, so that releaseResources never overlaps a processBlock call. The
    // wait is normally about one block period.
    ~AudioThread()
    {
        running = false;
        thread.join();
        plugin.releaseResources();
    }

    std::atomic<bool> playing { false };
    std::atomic<int> threadId { 0 };

private:
    void run()
    {
        threadId = currentThreadId();
        const auto signal = makeDemoSignal (sampleRate, 4.0);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // 512 / 48000 s, about 10.67 ms per block.
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        // The modulus is one block short of the signal, so a copy never reads past its end: with
        // 192000 samples it is 191488, the last block starts at 190976 and the next at 0. The
        // position advances during silence as well.
        for (int position = 0; running; position = (position + blockSize) % (signal.getNumSamples() - blockSize))
        {
            // processBlock leaves its output in this buffer; without the clear, that output would
            // be the next block's input.
            buffer.clear();
            if (playing)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.copyFrom (channel, 0, signal, channel, position, blockSize);
            plugin.processBlock (buffer, midi);
            // Deadlines are counted from the previous deadline, not from now, so processing time
            // does not add up to a drift. After a late block the sleep returns at once until the
            // loop has caught up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::thread thread;
};

// Waits while still dispatching messages, so timers, painting and mouse events go on; a plain
// sleep on the message thread would freeze the editor being measured.
void pump (double seconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
}

// Pumps messages while the tool runs, so the editor can follow the mouse events xdotool sends. It
// gives up after 200 steps of 20 ms, about 4 s; a tool still running then, or one with a non-zero
// exit code, counts as failed.
bool runTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    if (! tool.start (command, 0))
        return false;
    for (int i = 0; i < 200 && tool.isRunning(); ++i)
        pump (0.02);
    return ! tool.isRunning() && tool.getExitCode() == 0;
}

// Drags the editor's bottom-right corner with the X test pointer until it reaches `width`.
bool dragToWidth (juce::Component& editor, int width)
{
    // Presses slightly inside the corner: 7 px for an editor 700 px wide, and at least 2 px for
    // small ones.
    const auto inset = juce::jmax (2, editor.getWidth() / 100);
    const auto start = editor.getScreenPosition() + juce::Point<int> (editor.getWidth() - inset, editor.getHeight() - inset);
    const auto dx = width - editor.getWidth();
    // Keeps the drag on a 7:6 diagonal: from 700 to 2100 px wide, dx is 1400 and dy is 1200.
    const auto dy = (int) std::lround (dx / 1.16666667);
    const auto at = [] (juce::Point<int> p) { return juce::StringArray { juce::String (p.x), juce::String (p.y) }; };

    juce::StringArray command { "xdotool", "mousemove" };
    command.addArray (at (start));
    command.addArray ({ "sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove" });
    command.addArray (at (start + juce::Point<int> (dx / 2, dy / 2)));
    command.addArray ({ "sleep", "0.2", "mousemove" });
    command.addArray (at (start + juce::Point<int> (dx, dy)));
    command.addArray ({ "sleep", "0.2", "mouseup", "1" });

    if (! runTool (command))
        return false;
    // Lets the last resize arrive before the width is read. The match must be exact, so an editor
    // that stops at another width makes this return false.
    pump (0.5);
    return editor.getWidth() == width;
}

// Running totals at one moment; only the difference between two samples is meaningful.
// xServerTicks is -1 when no process id was given or its times could not be read.
struct Sample
{
    ThreadTimes threads;
    long long xServerTicks = -1;
    long uploads = 0;
};

class Measurement
{
public:
    Measurement (const Options& optionsToUse, const XImageUploads& uploadsToCount, int audioThreadToSkip)
        : options (optionsToUse), uploads (uploadsToCount), audioThreadId (audioThreadToSkip)
    {
    }

    // The first second lets the effects of the preceding change settle outside the measured span.
    // The second sample is taken after the pump, as an argument of report.
    void phase (const juce::String& label)
    {
        pump (1.0);
        const auto before = sample();
        pump (options.seconds);
        report (label, before, sample(), options.seconds);
    }

    // Starts counting without the settling second of phase, so that the burst of painting right
    // after a change is included.
    long uploadsDuring (double seconds)
    {
        const auto before = uploads.count();
        pump (seconds);
        return uploads.count() - before;
    }

private:
    Sample sample() const { return { readThreadTimes(), options.xServerPid > 0 ? readProcessTicks (options.xServerPid) : -1, uploads.count() }; }

    // Subtracts each thread's earlier ticks from its later ones. A thread that started in between
    // counts from zero, and one that ended in between is left out. The audio thread belongs to
    // neither sum.
    void report (const juce::String& label, const Sample& before, const Sample& after, double seconds) const
    {
        // On Linux the main thread's id equals the process id, and main sets up the framework on
        // that thread.
        const int messageThreadId = (int) getpid();
        long long messageTicks = 0, otherTicks = 0;
        for (const auto& [id, time] : after.threads)
        {
            const auto earlier = before.threads.find (id);
            const auto ticks = time.ticks - (earlier != before.threads.end() ? earlier->second.ticks : 0);
            if (id == messageThreadId)
                messageTicks = ticks;
            else if (id != audioThreadId)
                otherTicks += ticks;
        }
        char line[512];
        std::snprintf (line, sizeof (line), "%s: message thread %.2f %% of a core, other threads %.2f %%",
                       label.toRawUTF8(), percentOfCore (messageTicks, seconds), percentOfCore (otherTicks, seconds));
        std::cout << line;
        if (before.xServerTicks >= 0 && after.xServerTicks >= 0)
        {
            std::snprintf (line, sizeof (line), ", X server %.2f %%", percentOfCore (after.xServerTicks - before.xServerTicks, seconds));
            std::cout << line;
        }
        if (uploads.isCounting())
            std::cout << ", " << (after.uploads - before.uploads) << " images painted into windows";
        std::cout << std::endl;
    }

    const Options& options;
    const XImageUploads& uploads;
    int audioThreadId;
};

// Opens a new editor for one size, runs the phases on it and closes it again. False means that
// there was no editor or that it did not reach the width, and run then ends with exit code 3.
bool measureAtSize (juce::AudioPluginInstance& plugin, AudioThread& audio, const Options& options,
                    const XImageUploads& uploads, juce::Point<int> size)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    auto window = std::make_unique<HostWindow> (*editor);
    pump (1.0);
    // The framework's splash screen, where one is shown, is gone after its first seconds.
    pump (4.5);
    if (editor->getWidth() != size.x && ! dragToWidth (*editor, size.x))
    {
        std::cerr << "the editor did not reach " << size.x << " px: " << editor->getWidth() << "x" << editor->getHeight() << "\n";
        return false;
    }
    const auto name = juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight());
    Measurement measurement (options, uploads, audio.threadId);

    audio.playing = false;
    measurement.phase (name + " shown, silence");
    audio.playing = true;
    measurement.phase (name + " shown, audio playing");
    // Unmaps the host's window as a host hiding a plug-in window does.
    const auto windowId = juce::String ((juce::pointer_sized_uint) window->getPeer()->getNativeHandle());
    runTool ({ "xdotool", "windowunmap", windowId });
    measurement.phase (name + " hidden, audio playing");
    runTool ({ "xdotool", "windowmap", windowId });
    std::cout << name << " shown again: " << measurement.uploadsDuring (0.5) << " images painted into windows in the first 0.5 s"
              << std::endl;
    audio.playing = false;

    // The window was built around the editor, so it goes first. The declaration order gives the
    // same sequence on an early return.
    window.reset();
    editor.reset();
    return true;
}

// The order of the locals matters: audio is declared after plugin, so its thread is joined before
// the plug-in is destroyed. Returns the process's exit code, 2 when the plug-in cannot be loaded.
int run (const Options& options)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());
    juce::String error;
    const auto plugin = loadPlugin (formats, options.plugin, sampleRate, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load plug-in: " << error << "\n";
        return 2;
    }
    std::cout << "plug-in: " << plugin->getName() << " (" << plugin->getPluginDescription().pluginFormatName << ")\n";

    const XImageUploads uploads;
    if (! uploads.isCounting())
        std::cout << "(the display has no RECORD extension: painted images are not counted)\n";
    AudioThread audio (*plugin);
    // What the host itself costs, for comparison.
    audio.playing = true;
    Measurement (options, uploads, audio.threadId).phase ("no editor open, audio playing");
    audio.playing = false;
    for (const auto size : options.sizes)
        if (! measureAtSize (*plugin, audio, options, uploads, size))
            return 3;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    const auto options = parseOptions (arguments);
    if (! options)
    {
        std::cerr << usage;
        return 1;
    }
    // Must exist before any plug-in or window and outlive them; run destroys all of its own before
    // this goes.
    const juce::ScopedJuceInitialiser_GUI framework;
    return run (*options);
}
