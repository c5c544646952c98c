#pragma once

// The delete box and the save panel inside a real preset browser over a temporary preset folder,
// button clicks, and images of what they paint.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/browser/PresetViewer.h"
#include "editor/look/ScopedDefaultLookAndFeel.h"
#include "colour_probes.h"
#include "painting_support.h"
#include "preset_test_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace dialog_test
{
inline void writePreset (const juce::File& file, const juce::String& presetName)
{
    juce::XmlElement element ("Zarvi3PresetFile");
    element.setAttribute ("pluginVersion", "3.1.0");
    element.setAttribute ("presetName", presetName);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (element.toString()));
}

// Every preset path the browser's tree lists, in scan order.
inline juce::StringArray listedPaths (const juce::ValueTree& node)
{
    juce::StringArray paths;

    for (const auto& child : node)
    {
        if (child.hasType ("Preset"))
            paths.add (child["path"].toString());

        paths.addArray (listedPaths (child));
    }

    return paths;
}

// A processor whose preset folder "Zarvelin3" lies in a fresh temporary folder, holding
// User/Lead.vnpreset, Bass/Sub.vnpreset and Bass.Old/Growl.vnpreset, and a 700 x 600 browser
// (unit 7) over it, built after SetUp has written the files.
class PresetBrowserFixture : public ::testing::Test
{
protected:
    PresetBrowserFixture() { processor.presetFolder = presetFolder; }

    void SetUp() override
    {
        writePreset (lead, "Lead");
        writePreset (presetFolder.getChildFile ("Bass/Sub.vnpreset"), "Sub");
        writePreset (presetFolder.getChildFile ("Bass.Old/Growl.vnpreset"), "Growl");
        openBrowser();
    }

    void openBrowser()
    {
        viewer = std::make_unique<PresetViewer> (processor, nullptr, &processor.presetFolder);
        viewer->unit = 7.0f;
        viewer->setBounds (0, 0, 700, 600);
    }

    juce::StringArray listed() const { return listedPaths (viewer->tree); }

    static juce::Button& button (juce::Component& owner, const juce::String& id)
    {
        auto* found = dynamic_cast<juce::Button*> (owner.findChildWithID (id));

        if (found == nullptr)
            throw std::runtime_error ("no button " + id.toStdString());

        return *found;
    }

    // What a click on the button tells its listener.
    template <typename Owner>
    static void click (Owner& owner, const juce::String& id)
    {
        owner.buttonClicked (&button (owner, id));
    }

    static bool isOpenIn (const juce::Component& child, const juce::Component& parent)
    {
        return child.getParentComponent() == &parent;
    }

    juce::Image paintBrowser() const
    {
        return painting_test::paintComponent (*viewer);
    }

    // The browser and its dialogs draw their texts with the plug-in's typeface, as in the plug-in.
    ScopedDefaultLookAndFeel lookAndFeel;
    preset_test::TemporaryFolder temporary;
    const juce::File presetFolder { temporary.folder.getChildFile ("Zarvelin3") };
    const juce::File lead { presetFolder.getChildFile ("User/Lead.vnpreset") };
    ZarvelinOruAudioProcessor processor;
    std::unique_ptr<PresetViewer> viewer;
};

inline void writeSnapshot (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File (ZARVELIN_SNAPSHOT_FOLDER).getChildFile (fileName);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

inline juce::uint32 pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

} // namespace dialog_test
