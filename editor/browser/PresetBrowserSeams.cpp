/*
 * Backs the browser's dialog and clipboard interfaces with the framework's own. One shared
 * instance of each is built at the first system() call and lives until the process ends, so a
 * viewer can keep its address.
 */
#include "editor/browser/PresetBrowserSeams.h"

namespace
{
class SystemFileDialogs final : public PresetFileDialogs
{
public:
    juce::File browse (juce::FileChooser& chooser, int flags) override
    {
        return chooser.showDialog (flags, nullptr) ? chooser.getResult() : juce::File();
    }
};

class SystemClipboardAccess final : public PresetClipboard
{
public:
    void copyText (const juce::String& text) override { juce::SystemClipboard::copyTextToClipboard (text); }
    juce::String getText() override { return juce::SystemClipboard::getTextFromClipboard(); }
};
} // namespace

PresetFileDialogs& PresetFileDialogs::system()
{
    static SystemFileDialogs dialogs;
    return dialogs;
}

PresetClipboard& PresetClipboard::system()
{
    static SystemClipboardAccess clipboard;
    return clipboard;
}
