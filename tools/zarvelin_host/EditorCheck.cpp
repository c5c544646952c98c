/*
 * Shows plug-in editors in real windows and measures them while the message loop is pumped by
 * hand. Each public function goes through openEditor, which creates the editor, wraps it in a
 * HostWindow and waits until it has been painted. The OpenEditor it returns closes both when it
 * goes out of scope. Since waiting, painting and mouse handling share the calling thread, nothing
 * on screen moves unless pumpMessages runs.
 */
#include "EditorCheck.h"

#include "HostWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
struct OpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;

    // The window goes first because its destructor still uses the editor to detach it.
    ~OpenEditor()
    {
        window.reset();
        editor.reset();
    }
};

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Pumps messages until `done` holds or about two seconds have passed.
bool pumpUntil (const std::function<bool()>& done)
{
    // 400 rounds of 5 ms make the two seconds; the check after the loop catches a condition that
    // came true during the last round.
    for (int i = 0; i < 400; ++i)
    {
        if (done())
            return true;
        pumpMessages (5);
    }
    return done();
}

std::unique_ptr<OpenEditor> openEditor (juce::AudioPluginInstance& plugin)
{
    auto open = std::make_unique<OpenEditor>();
    open->editor.reset (plugin.createEditorIfNeeded());
    if (open->editor == nullptr)
        return nullptr;
    open->window = std::make_unique<HostWindow> (*open->editor);
    const auto* editor = open->editor.get();
    const auto* window = open->window.get();
    // A null result on timeout also closes what was opened, as the local owner is destroyed on
    // return.
    if (! pumpUntil ([editor, window] { return editor->isShowing() && editor->getWidth() > 0 && window->hasBeenPainted(); }))
        return nullptr;
    return open;
}

EditorSize sizeOf (const juce::Component& component)
{
    return { component.getWidth(), component.getHeight() };
}

bool runPointerTool (const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    if (! tool.start (arguments, 0))
        return false;
    // Messages are pumped while the tool runs, so the editor can react to the pointer during the
    // drag. The tool has to finish within the two seconds; the sleeps of a corner drag add up to
    // 0.8 s.
    pumpUntil ([&tool] { return ! tool.isRunning(); });
    return ! tool.isRunning() && tool.getExitCode() == 0;
}
} // namespace

std::optional<EditorSize> openAndCloseEditor (juce::AudioPluginInstance& plugin)
{
    const auto open = openEditor (plugin);
    if (open == nullptr)
        return std::nullopt;
    return sizeOf (*open->editor);
}

std::optional<EditorSize> dragEditorCorner (juce::AudioPluginInstance& plugin, int dx, int dy)
{
    const auto open = openEditor (plugin);
    if (open == nullptr)
        return std::nullopt;

    const auto& editor = *open->editor;
    const auto before = sizeOf (editor);
    // The grip sits one hundredth of the width in from the corner.
    const auto inset = juce::jmax (2, before.width / 100);
    // For an editor 800 wide the inset is 8, so the press lands 8 pixels left of and above the
    // corner. At 150 wide the division gives 1 and the minimum of 2 applies.
    const auto start = editor.getScreenPosition() + juce::Point<int> (before.width - inset, before.height - inset);
    const auto end = start + juce::Point<int> (dx, dy);
    // The halfway stop gives the editor two separate moves with the button held, instead of one
    // jump.
    const auto mid = start + juce::Point<int> (dx / 2, dy / 2);
    const auto point = [] (juce::Point<int> p) { return juce::StringArray { juce::String (p.x), juce::String (p.y) }; };

    juce::StringArray arguments { "xdotool", "mousemove" };
    arguments.addArray (point (start));
    arguments.addArray ({ "sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove" });
    arguments.addArray (point (mid));
    arguments.addArray ({ "sleep", "0.2", "mousemove" });
    arguments.addArray (point (end));
    arguments.addArray ({ "sleep", "0.2", "mouseup", "1" });
    if (! runPointerTool (arguments))
        return std::nullopt;

    // The outcome of the wait is ignored: an editor that keeps its width just costs the full wait,
    // and its unchanged size is returned. The further 200 ms let a resize in progress settle
    // before the size is read.
    pumpUntil ([&editor, before] { return editor.getWidth() != before.width; });
    pumpMessages (200);
    return sizeOf (editor);
}

bool cycleEditors (const std::vector<juce::AudioPluginInstance*>& plugins, int cycles)
{
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        // Declared inside the loop so that all editors of one cycle are closed before the next
        // cycle opens any; an early return closes those opened so far.
        std::vector<std::unique_ptr<OpenEditor>> open;
        for (auto* plugin : plugins)
        {
            open.push_back (openEditor (*plugin));
            if (open.back() == nullptr)
                return false;
        }
    }
    return true;
}
