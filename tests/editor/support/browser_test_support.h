#pragma once

// Preset browsers on real temporary preset folders, dialogs and a clipboard that tests answer,
// mouse clicks on list rows, and pixel probes.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/browser/PresetBrowserSeams.h"
#include "editor/browser/PresetViewer.h"
#include "painting_support.h"
#include "preset_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace browser_test
{
// Answers every dialog with the same file (an empty File cancels); runs whileOpen inside it.
class AnsweringDialogs : public PresetFileDialogs
{
public:
    juce::File browse (juce::FileChooser& chooser, int flags) override
    {
        juce::ignoreUnused (chooser);
        flagsSeen.push_back (flags);

        if (whileOpen)
            whileOpen();

        return answer;
    }

    juce::File answer;
    std::function<void()> whileOpen;
    std::vector<int> flagsSeen;
};

class MemoryClipboard : public PresetClipboard
{
public:
    void copyText (const juce::String& newText) override { text = newText; }
    juce::String getText() override { return text; }

    juce::String text;
};

// A minimal preset file; values maps parameter indices to normalised values.
inline void writePreset (const juce::File& file, const juce::String& presetName,
                         std::initializer_list<std::pair<int, double>> values = {})
{
    juce::XmlElement element ("Zarvi3PresetFile");
    element.setAttribute ("pluginVersion", "3.1.0");
    element.setAttribute ("presetName", presetName);

    for (const auto& [index, value] : values)
        element.setAttribute (juce::String (index), value);

    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (element.toString()));
}

// A processor whose preset folder is a fresh temporary folder, and a browser over it at 700 x 600.
class BrowserFixture : public ::testing::Test
{
protected:
    BrowserFixture() { processor.presetFolder = library; }

    // The processor's own folder, as installed from the factory archive.
    static juce::File installedFactoryLibrary()
    {
        ZarvelinOruAudioProcessor fresh;
        return fresh.presetFolder;
    }

    void copyFactoryLibrary()
    {
        ASSERT_TRUE (installedFactoryLibrary().copyDirectoryTo (library));
    }

    PresetViewer& openBrowser (int width = 700, int height = 600)
    {
        viewer = std::make_unique<PresetViewer> (processor, &editor, &processor.presetFolder);
        viewer->setFileDialogs (dialogs);
        viewer->setClipboard (clipboard);
        editor.setBounds (0, 0, width, height);
        editor.addChildComponent (*viewer);
        viewer->unit = (float) width / 100.0f;
        viewer->setBounds (editor.getLocalBounds());
        viewer->setVisible (true);
        return *viewer;
    }

    PresetViewerColumn& column (int i) { return *viewer->columns[i]; }

    // The child of the column's node whose "name" is name.
    static int rowNamed (PresetViewerColumn& c, const juce::String& name)
    {
        for (int row = 0; row < c.node.getNumChildren(); ++row)
            if (c.node.getChild (row)["name"].toString() == name)
                return row;

        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    void pickRow (int columnIndex, const juce::String& name)
    {
        auto& c = column (columnIndex);
        c.listBox->selectRow (rowNamed (c, name));
    }

    void clickMenu (int item) { viewer->buttonClicked (viewer->menuButtons[item]); }

    ZarvelinOruAudioProcessor processor;
    preset_test::TemporaryFolder temporary;
    const juce::File library { temporary.folder.getChildFile ("Zarvelin3") };
    juce::Component editor;
    AnsweringDialogs dialogs;
    MemoryClipboard clipboard;
    std::unique_ptr<PresetViewer> viewer;
};

// A press on a list row and its release, moved by dx pixels, with the given modifier keys.
inline void clickListRow (juce::ListBox& list, int row, juce::ModifierKeys mods = {}, float dx = 0.0f,
                          int clicks = 1)
{
    list.updateContent(); // as the list's first paint does
    auto* rowComponent = list.getComponentAt (list.getRowPosition (row, true).getCentre());
    ASSERT_NE (rowComponent, nullptr) << "row " << row << " not on screen";

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> down (5.0f, 5.0f);
    const auto now = juce::Time::getCurrentTime();
    const auto mouseMods = mods.withFlags (juce::ModifierKeys::leftButtonModifier);

    const juce::MouseEvent press (source, down, mouseMods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, rowComponent, rowComponent,
                                  now, down, now, clicks, false);
    const juce::MouseEvent release (source, down.translated (dx, 0.0f), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                    rowComponent, rowComponent, now, down, now, clicks, dx != 0.0f);
    rowComponent->mouseDown (press);
    rowComponent->mouseUp (release);

    if (clicks == 2)
        rowComponent->mouseDoubleClick (release);
}

} // namespace browser_test
