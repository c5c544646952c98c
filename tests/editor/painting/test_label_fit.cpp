// Every text of the face, of the browser's menu and of its dialogs, measured in its font against
// its box at the smallest, the default and the largest window: it fits whole, or it is one of the
// listed texts, which the face draws narrowed and the browser shortens with an ellipsis.

#include "dialog_test_support.h"
#include "editor_fixture.h"

#include "core/FactoryPresets.h"
#include "editor/browser/CiOSSavePanel.h"
#include "editor/browser/PresetViewerDeleteModal.h"
#include "editor/widgets/Krossover.h"
#include "dsp/engines/arc_engine_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
using P = ParameterManager;

enum class Fit { whole, narrowed, ellipsis };

const char* nameOf (Fit fit)
{
    return fit == Fit::whole ? "whole" : fit == Fit::narrowed ? "narrowed" : "ellipsis";
}

// The face narrows a text down to 70 % before it shortens it; the browser and its dialogs only
// shorten.
constexpr float narrowestScale = 0.7f;

// Texts that share a font and a box width.
struct LabelBox
{
    juce::String what;
    juce::StringArray texts;
    juce::Font font;
    float width;
    bool narrows;
};

Fit fitOf (const LabelBox& box, const juce::String& text)
{
    const auto width = box.font.getStringWidthFloat (text);

    if (width <= box.width)
        return Fit::whole;

    return box.narrows && narrowestScale * width <= 0.999f * box.width ? Fit::narrowed : Fit::ellipsis;
}

struct Size
{
    int width, height;
};

const Size sizes[] = { { 350, 300 }, { 700, 600 }, { 2100, 1800 } };

// Every text a parameter shows over its range, in hundredths.
juce::StringArray valueTexts (ZarvelinOruAudioProcessor& processor, int parameter)
{
    juce::StringArray texts;
    const auto before = processor.getParameter (parameter);

    for (int step = 0; step <= 100; ++step)
    {
        processor.setParameter (parameter, (float) step / 100.0f);
        texts.addIfNotAlreadyThere (processor.getParameterText (parameter));
    }

    processor.setParameter (parameter, before);
    return texts;
}

juce::StringArray engineNames()
{
    juce::StringArray names;
    for (const auto& engine : arcEngineTable)
        names.add (engine.name);
    return names;
}

juce::StringArray knobCaptions()
{
    juce::StringArray captions;
    for (const auto& engine : arcEngineTable)
        for (const auto* caption : engine.knobCaptions)
            captions.addIfNotAlreadyThere (caption);
    return captions;
}

template <std::size_t n>
juce::StringArray texts (const std::array<const char*, n>& names)
{
    juce::StringArray result;
    for (const auto* name : names)
        result.add (name);
    return result;
}

// The version line as the face draws it.
juce::String versionLine (ZarvelinOruAudioProcessorEditor& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    painting_test::RecordingContext context (image);
    juce::Graphics g (context);
    editor.paint (g);

    for (const auto& drawn : context.texts())
        if (drawn.text.startsWith ("VERSION"))
            return "VERSION " + drawn.text.fromFirstOccurrenceOf ("VERSION", false, false);

    return {};
}

// The names of every folder and preset of the tree, as the browser's rows and the title bar show them.
juce::StringArray entryNames (const juce::ValueTree& node)
{
    juce::StringArray names;
    for (const auto& child : node)
    {
        names.add (child["name"].toString());
        names.addArray (entryNames (child));
    }
    return names;
}

std::vector<LabelBox> faceBoxes (editor_test::EditorFixture& fixture, const juce::StringArray& presetNames)
{
    auto& processor = fixture.processor;
    auto& editor = *fixture.editor;
    const float u = editor.unit;
    const float c = (float) editor.centreX;
    const auto medium = [&] (double height) { return juce::Font (editor.mediumTypeface).withHeight ((float) (height * u)); };
    const auto black = juce::Font (editor.blackTypeface).withHeight ((float) (3.05 * u));

    // The filter knobs' boxes reach under the crossover display and keep to its right.
    const float displayRight = (float) ((int) (c - 48.0f * u) + (int) (59.0f * u));
    const float frequencyWidth = c + 21.0f * u - displayRight;
    const float resonanceWidth = 17.0f * u;

    juce::StringArray knobNames, knobValues;
    for (int p : { P::lowGain, P::midGain, P::highGain, P::inputGain, P::outputGain, P::kompressor, P::mix,
                   P::feedbackAttack, P::feedbackDecay, P::feedbackAmount })
    {
        knobNames.add (processor.getParameterName (p));
        knobValues.addArray (valueTexts (processor, p));
    }

    const auto arrow = medium (2.0).getStringWidthFloat ("> ");

    // The crossover display, placed by the face's paint, lays out in its own unit; its frequency
    // lines start at 80 units and end half a unit before its right edge.
    const auto version = versionLine (editor);
    const auto displayWidth = (float) editor.crossoverDisplay->getWidth();
    const auto du = displayWidth * 0.01f;
    const auto frequencyLineWidth = displayWidth - 0.5f * du - (float) (int) (80.0f * du);
    juce::StringArray frequencyLines;
    for (const auto& [caption, parameter] : { std::make_pair ("LOW FREQ: ", P::lowCrossover),
                                              std::make_pair ("HIGH FREQ: ", P::highCrossover) })
        for (const auto& value : valueTexts (processor, parameter))
            frequencyLines.add (caption + value);

    return {
        { "title", { "ZARVELIN " }, medium (5.0), 15.0f * u, true },
        { "title", { "ORU" }, medium (5.0), 20.0f * u, true },
        { "maker", { "AUDIO " }, black, (float) (5.75 * u), true },
        { "maker", { "VANTOREL" }, medium (3.0), (float) (7.25 * u), true },
        { "version", { version }, medium (1.5), 10.0f * u, true },
        { "meter caption", { "INPUT", "ENGINES", "KOMP", "OUTPUT" }, medium (1.5), 10.0f * u, true },
        { "band label", { "LOW", "MID", "HIGH", "ONE", "TWO", "THREE" }, medium (2.5), 15.0f * u, true },
        { "engine name", engineNames(), medium (2.0), 15.0f * u - arrow, true },
        { "knob caption", knobCaptions(), medium (2.0), 9.0f * u, true },
        { "knob name", knobNames, medium (2.0), 9.0f * u, true },
        { "knob value", knobValues, medium (4.0), 9.0f * u, true },
        { "mode caption", { "ENGINE MODE", "FILTER MODE", processor.getParameterName (P::filterResonance) },
          medium (2.0), resonanceWidth, true },
        { "mode value", texts (P::modeNames), medium (4.0), 17.0f * u, true },
        { "filter type", texts (P::filterTypeNames), medium (4.0), 17.0f * u, true },
        { "resonance value", valueTexts (processor, P::filterResonance), medium (4.0), resonanceWidth, true },
        { "frequency caption", { processor.getParameterName (P::filterFrequency) }, medium (2.0), frequencyWidth, true },
        { "frequency value", valueTexts (processor, P::filterFrequency), medium (4.0), frequencyWidth, true },
        { "preset name", presetNames, medium (2.5), 18.0f * u, true },
        { "crossover frequency", frequencyLines, juce::Font (3.0f * du), frequencyLineWidth, true },
        { "crossover caption", { "CROSSOVER" }, juce::Font (4.0f * du), 78.0f * du, true },
    };
}

juce::StringArray menuLabels()
{
    auto labels = PresetViewer::presetMenuItems;
    labels.addArray ({ "Export Single Preset", "Delete Preset" });
    return labels;
}

struct Shortened
{
    int width;
    const char* what;
    const char* text;
    Fit fit;
};

// The texts that do not fit whole; every other one does. The maker's words are wider than the
// room the face gives them, and one factory preset's name than the title bar's, at every size.
const Shortened shortened[] = {
    { 350, "maker", "AUDIO ", Fit::narrowed }, { 350, "maker", "VANTOREL", Fit::narrowed },
    { 350, "preset name", "Low Muddy Bottom Blends", Fit::narrowed },
    { 700, "maker", "AUDIO ", Fit::narrowed }, { 700, "maker", "VANTOREL", Fit::narrowed },
    { 700, "preset name", "Low Muddy Bottom Blends", Fit::narrowed },
    { 2100, "maker", "AUDIO ", Fit::narrowed }, { 2100, "maker", "VANTOREL", Fit::narrowed },
    { 2100, "preset name", "Low Muddy Bottom Blends", Fit::narrowed },
};

Fit expectedFit (int width, const juce::String& what, const juce::String& text)
{
    for (const auto& s : shortened)
        if (s.width == width && what == s.what && text == s.text)
            return s.fit;

    return Fit::whole;
}

void expectFits (const std::vector<LabelBox>& boxes, Size size)
{
    for (const auto& box : boxes)
        for (const auto& text : box.texts)
        {
            const auto fit = fitOf (box, text);
            EXPECT_STREQ (nameOf (fit), nameOf (expectedFit (size.width, box.what, text)))
                << size.width << "x" << size.height << " " << box.what << " \"" << text << "\": "
                << box.font.getStringWidthFloat (text) << " px in " << box.width << " px";
        }
}

class LabelFit : public dialog_test::PresetBrowserFixture
{
protected:
    // The browser at the editor's size and unit, with its delete box and save panel.
    std::vector<LabelBox> browserBoxes (Size size)
    {
        auto& viewer = *this->viewer;
        const float u = (float) size.width * 0.01f;
        viewer.unit = u;
        viewer.setBounds (0, 0, size.width, size.height);
        const auto font = [u] (float height) { return juce::Font (height * u); };

        // A row's text starts one unit into its fill, which ends 0.2 unit before the row's end;
        // the rows of the long factory folder are narrowed by its scroll bar.
        const auto rowTextWidth = [&viewer, u]
        {
            viewer.itemSelected (viewer.tree.getChildWithProperty ("name", "Factory"), 0);
            return (float) viewer.columns[1]->listBox->getVisibleRowWidth() - 1.4f * u;
        };

        const auto item = viewer.menuButtons[0]->getBounds().toFloat();
        const auto itemWidth = juce::jmax (0.0f, item.getWidth() - 0.4f * u);

        viewer.buttonClicked (viewer.menuButtons[4]);
        const auto& deleteBox = *viewer.deleteModal;
        const auto deleteButton = (float) deleteBox.findChildWithID ("Do It!")->getWidth();

        viewer.buttonClicked (viewer.menuButtons[5]);
        const auto& savePanel = *viewer.savePanel;
        const auto saveButton = [&savePanel] (const char* id) { return (float) savePanel.findChildWithID (id)->getWidth(); };

        return {
            { "menu item", menuLabels(), font (2.0f), itemWidth, false },
            { "browser row", entryNames (viewer.tree), font (2.0f), rowTextWidth(), false },
            { "delete question", { deleteBox.question(), "Delete preset 'Default'?", "Are you absolutely sure?" },
              font (2.5f), 44.0f * u, false },
            { "delete button", { "Do It!", "Cancel" }, font (2.5f), deleteButton, false },
            { "save hint", { "Saving to folder 'User'", "Preset name: ",
                             "To make a new folder, add a / between the folder and preset names.",
                             "For example, entering Foo/Bar will create a preset named Bar", "in a folder named Foo." },
              font (2.5f), 60.0f * u, false },
            { "save button", { "Cancel", "Save" }, font (2.5f), saveButton ("COMMIT"), false },
            { "random button", { "Random Name" }, font (2.5f), saveButton ("RAND"), false },
        };
    }
};

TEST_F (LabelFit, EveryTextFitsItsBoxOrIsAListedShortenedOne)
{
    installFactoryPresetsIfMissing (presetFolder);
    openBrowser();
    auto presetNames = entryNames (viewer->tree);
    presetNames.add ("Error Loading Preset");

    for (const auto size : sizes)
    {
        editor_test::EditorFixture fixture (size.width, size.height);
        expectFits (faceBoxes (fixture, presetNames), size);
        expectFits (browserBoxes (size), size);
    }
}
// The narrowed texts stay inside their room: the maker's words end inside the title bar and do
// not run into each other, the long preset name stays between the previous and next triangles.
TEST_F (LabelFit, TheListedTextsAreDrawnNarrowedWithinTheirRoom)
{
    const juce::String longName ("Low Muddy Bottom Blends");

    for (const auto size : sizes)
    {
        SCOPED_TRACE (size.width);
        editor_test::EditorFixture fixture (size.width, size.height);
        auto& editor = *fixture.editor;
        fixture.processor.currentPresetName = longName;
        juce::Image image (juce::Image::ARGB, size.width, size.height, true, juce::SoftwareImageType());
        painting_test::RecordingContext context (image);
        juce::Graphics g (context);
        editor.paint (g);

        const auto audio = context.find ("AUDIO");
        const auto vantorel = context.find ("VANTOREL");
        const auto name = context.find (longName);
        ASSERT_EQ (audio.size(), 1u);
        ASSERT_EQ (vantorel.size(), 1u);
        ASSERT_EQ (name.size(), 1u);

        const float u = editor.unit;
        const float faceRight = (float) editor.centreX + 48.0f * u;
        // The width of the text's glyph outlines in its font, not narrowed.
        const auto natural = [&] (const juce::Typeface::Ptr& typeface, double height, const juce::String& text)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (juce::Font (typeface).withHeight ((float) (height * u)), text, 0.0f, 0.0f);
            return glyphs.getBoundingBox (0, -1, true).getWidth();
        };

        EXPECT_LE (vantorel[0].inked.getRight(), faceRight + 0.5f);
        EXPECT_LT (audio[0].inked.getRight(), vantorel[0].inked.getX());
        EXPECT_LT (vantorel[0].inked.getWidth(), 0.9f * natural (editor.mediumTypeface, 3.0, "VANTOREL"));
        EXPECT_LT (audio[0].inked.getWidth(), 0.98f * natural (editor.blackTypeface, 3.05, "AUDIO"));

        const auto nameBox = editor.presetNameButton.getBounds().toFloat();
        EXPECT_GE (name[0].inked.getX(), nameBox.getX());
        EXPECT_LE (name[0].inked.getRight(), nameBox.getRight());
        EXPECT_LT (name[0].inked.getWidth(), 0.98f * natural (editor.mediumTypeface, 2.5, longName));
    }
}
} // namespace
