/*
 * Builds the plug-in window, lays it out and carries changes both ways between its controls and
 * the processor's parameters. Control callbacks look up the parameter index or command id stored
 * in the control and send a normalised value to the processor. In the other direction, a timer
 * tick takes the processor's parametersChanged flag and re-reads the controls without notifying
 * their listeners, so nothing is echoed to the host. The same tick advances the fade-in, records
 * what the window now shows and repaints where that differs from the previous record. resized()
 * derives the face geometry on which the bounds of the controls depend.
 */
#include "editor/ZarvelinOruAudioProcessorEditor.h"

#include "editor/WindowVisibility.h"
#include "editor/browser/PresetViewer.h"
#include "editor/look/EmbeddedTypefaces.h"
#include "editor/look/Palette.h"
#include "editor/widgets/Krossover.h"
#include "editor/widgets/vnAboutSplash.h"

namespace
{
// Buttons that stand for a parameter use its index as their command id, so buttonClicked() can
// pass the id on as a parameter index. The ids from 43 up stand for actions and must stay distinct
// from the parameter ids above them.
enum CommandId
{
    firstActiveCommand = ParameterManager::lowActive,
    modeCommand = ParameterManager::mode,
    firstEngineCommand = ParameterManager::lowEngine,
    lastEngineCommand = ParameterManager::highEngine,
    filterTypeCommand = ParameterManager::filterType,
    aboutCommand = 43,
    presetBrowserCommand = 44,
    previousPresetCommand = 45,
    nextPresetCommand = 46,
};

// Cuts toward zero: 17.9 gives 17 and -0.5 gives 0.
int truncated (float value) { return (int) value; }

// u times a factor that is formed in double precision.
float fractionalUnits (double factor, float u) { return (float) (factor * (double) u); }

int synchronousMenu (juce::PopupMenu& menu) { return menu.show(); }
} // namespace

ZarvelinOruAudioProcessorEditor::ZarvelinOruAudioProcessorEditor (ZarvelinOruAudioProcessor& p)
    : juce::AudioProcessorEditor (p), runMenu (synchronousMenu), processor (p)
{
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeCorner);
    // Both limits are themselves 7 : 6, so they agree with the fixed aspect ratio below.
    constrainer.setSizeLimits (350, 300, 2100, 1800);
    constrainer.setFixedAspectRatio (1.16666667);
    // Alpha 0 stops only the drawing: the corner remains a visible component that can be dragged.
    resizeCorner->setAlpha (0.0f);

    blackTypeface = EmbeddedTypefaces::loadBlack();
    mediumTypeface = EmbeddedTypefaces::loadMedium();

    for (int i = 0; i < numKnobs; ++i)
        setUpKnob (i);

    using P = ParameterManager;
    // setUpKnob() gives every knob the red outline, so these colours have to be set after it;
    // knobs not listed here stay red.
    for (int i : { P::lowGain, P::midGain, P::highGain })
        knobs[(size_t) i].setColour (juce::Slider::rotarySliderOutlineColourId, Palette::orange);
    for (int i : { P::inputGain, P::outputGain, P::kompressor, P::mix })
        knobs[(size_t) i].setColour (juce::Slider::rotarySliderOutlineColourId, Palette::blue);
    for (int i : { P::feedbackAmount, P::feedbackAttack, P::feedbackDecay })
        knobs[(size_t) i].setColour (juce::Slider::rotarySliderOutlineColourId, Palette::amber);

    setUpButton (presetNameButton, vnPresetButton::text, presetBrowserCommand);
    presetNameButton.setAlpha (0.0f);
    setUpButton (previousButton, vnPresetButton::leftTriangle, previousPresetCommand);
    previousButton.glyphColour = Palette::lightText;
    setUpButton (nextButton, vnPresetButton::rightTriangle, nextPresetCommand);
    nextButton.glyphColour = Palette::lightText;
    setUpButton (aboutButton, vnPresetButton::nothing, aboutCommand);

    for (int i = 0; i < numBands; ++i)
    {
        auto& button = powerButtons[(size_t) i];
        setUpButton (button, vnPresetButton::powerSymbol, firstActiveCommand + i);
        button.glyphColour = Palette::lightText;
        button.setClickingTogglesState (true);
        // The listener is already attached, so a notification here would send the value straight
        // back to the processor.
        button.setToggleState (processor.getParameter (firstActiveCommand + i) != 0.0f, juce::dontSendNotification);
    }

    crossoverDisplay = std::make_unique<Krossover> (processor);
    addAndMakeVisible (*crossoverDisplay);

    for (int i = 0; i < numBands; ++i)
        setUpButton (engineButtons[(size_t) i], vnPresetButton::nothing, firstEngineCommand + i);

    setUpButton (modeButton, vnPresetButton::nothing, modeCommand);
    modeButton.setClickingTogglesState (true);
    modeButton.setToggleState (processor.getParameter (modeCommand) != 0.0f, juce::dontSendNotification);

    setUpButton (filterTypeButton, vnPresetButton::nothing, filterTypeCommand);

    // A change of size runs resized(), which uses resizeCorner without a check, so the corner must
    // exist by now. presetViewer is still null at this point, which is why coverWithOverlays()
    // tests it.
    setSize (processor.editorWidth, processor.editorHeight);

    // Has to exist before the timer starts, because takeChangedAreas() uses it unchecked. It is
    // added hidden and gets its unit and bounds when it is opened.
    presetViewer = std::make_unique<PresetViewer> (processor, this, &processor.presetFolder);
    addChildComponent (*presetViewer);

    fadeIn = 0.0f;
    startTimer (timerPeriodMs);
}

ZarvelinOruAudioProcessorEditor::~ZarvelinOruAudioProcessorEditor()
{
    // The timer stops first, since a tick uses the children that are released next.
    stopTimer();
    presetViewer.reset();
    crossoverDisplay.reset();
    aboutSplash.reset();
    resizeCorner.reset();
}

void ZarvelinOruAudioProcessorEditor::setUpKnob (int index)
{
    auto& knob = knobs[(size_t) index];
    addAndMakeVisible (knob);
    // The range goes before the value, because setValue() limits and snaps to it.
    knob.setRange (0.0, 1.0, 0.001);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setAlpha (1.0f);
    knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::lightText);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, Palette::accentRed);
    knob.parameterIndex = index;
    knob.setValue (processor.getParameter (index), juce::dontSendNotification);

    const auto& manager = *processor.parameterManager;
    // The default is in plain units while the knob runs from 0 to 1, so it is converted first. A
    // double-click or an Alt-click returns the knob to it.
    const float defaultValue = manager.plainToNormalised (index, manager.getDefaultValue (index));
    knob.setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    // Attached last, so that nothing in the set-up above can reach sliderValueChanged() and send a
    // value.
    knob.addListener (this);
}

void ZarvelinOruAudioProcessorEditor::setUpButton (vnPresetButton& button, int glyphMode, int commandId)
{
    addAndMakeVisible (button);
    button.glyphMode = glyphMode;
    button.commandId = commandId;
    button.addListener (this);
}

void ZarvelinOruAudioProcessorEditor::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // Comes before any layout, since faceBounds() reads face.top.
    face = FaceLayout::forSize (width, height);
    unit = face.unit;
    centreX = face.centreX;

    const float c = (float) centreX;
    const float u = unit;
    const float w = (float) width;
    const float h = (float) height;

    // The corner follows the window's edges, whereas the controls below follow the face.
    resizeCorner->setBounds (truncated (w - 2.0f * u), truncated (h - 2.0f * u),
                             truncated (2.0f * u), truncated (2.0f * u));

    // The processor outlives the editor, so the size kept here is the one the next editor opens
    // with.
    processor.editorHeight = height;
    processor.editorWidth = width;

    layOutKnobs (c, u);
    layOutButtons (c, u, face.right);
    coverWithOverlays();
}

// A child's bounds given in face coordinates.
juce::Rectangle<int> ZarvelinOruAudioProcessorEditor::faceBounds (int x, int y, int width, int height) const
{
    // Only y needs an offset: x is already measured from the window's centre line, which the face
    // shares.
    return { x, y + face.top, width, height };
}

void ZarvelinOruAudioProcessorEditor::layOutKnobs (float c, float u)
{
    using P = ParameterManager;
    const int size = truncated (8.0f * u);
    const auto place = [this, size] (int knob, float x, float y)
    {
        knobs[(size_t) knob].setBounds (faceBounds (truncated (x), truncated (y), size, size));
    };

    const float rowY[] = { 42.0f * u, 52.0f * u, 62.0f * u, 72.0f * u };
    const float bandX[] = { c - 38.0f * u, c - 18.0f * u, c + 2.0f * u };

    // The bands' parameters lie parametersPerBand apart, each with four consecutive knob indices
    // in row order. In a 500 x 428 window u is 5 and c is 250, so the third knob of the second
    // band lands at x = 250 - 90 = 160 and y = 310, with a size of 40.
    for (int band = 0; band < numBands; ++band)
        for (int row = 0; row < 4; ++row)
            place (P::lowKnob1 + band * P::parametersPerBand + row, bandX[band], rowY[row]);

    place (P::filterFrequency, c + 22.0f * u, 22.0f * u);
    place (P::filterResonance, c + 40.0f * u, 22.0f * u);
    place (P::feedbackAmount, c + 22.0f * u, rowY[0]);
    place (P::feedbackAttack, c + 22.0f * u, rowY[1]);
    place (P::feedbackDecay, c + 40.0f * u, rowY[1]);
    place (P::kompressor, c + 22.0f * u, rowY[2]);
    place (P::mix, c + 40.0f * u, rowY[2]);
    place (P::inputGain, c + 22.0f * u, rowY[3]);
    place (P::outputGain, c + 40.0f * u, rowY[3]);
}

void ZarvelinOruAudioProcessorEditor::layOutButtons (float c, float u, float faceRight)
{
    presetNameButton.setBounds (faceBounds (truncated (c - 9.0f * u), truncated (u), truncated (18.0f * u), truncated (4.0f * u)));

    const int triangleY = truncated (fractionalUnits (2.25, u));
    const int triangleSize = truncated (fractionalUnits (1.5, u));
    const int previousX = truncated (c - 12.0f * u);
    previousButton.setBounds (faceBounds (previousX, triangleY, triangleSize, triangleSize));
    // Measured from the truncated previousX rather than from c, so the distance between the two
    // triangles is the same whole number however c - 12u rounds.
    nextButton.setBounds (faceBounds (previousX + truncated (22.0f * u), triangleY, triangleSize, triangleSize));

    aboutButton.setBounds (faceBounds (truncated (faceRight - 15.0f * u), 0, truncated (16.0f * u), truncated (6.0f * u)));

    for (int i = 0; i < numBands; ++i)
    {
        // Truncated apart from the base positions, so a band's power and engine buttons shift by
        // the same whole number of pixels. At u = 5.03 the steps are 0, 100 and 201.
        const int step = truncated ((float) i * (20.0f * u));
        powerButtons[(size_t) i].setBounds (faceBounds (truncated (c - 33.0f * u) + step, truncated (33.0f * u),
                                                        truncated (3.0f * u), truncated (3.0f * u)));
        engineButtons[(size_t) i].setBounds (faceBounds (truncated (c - 48.0f * u) + step,
                                                         truncated (fractionalUnits (36.5, u)), truncated (19.0f * u),
                                                         truncated (5.0f * u)));
    }

    modeButton.setBounds (faceBounds (truncated (c + 12.0f * u), truncated (31.0f * u), truncated (18.0f * u),
                                      truncated (10.0f * u)));
    filterTypeButton.setBounds (faceBounds (truncated (c + 30.0f * u), truncated (31.0f * u), truncated (18.0f * u),
                                            truncated (10.0f * u)));
}

// An open browser or about splash keeps covering the whole window at every size.
void ZarvelinOruAudioProcessorEditor::coverWithOverlays()
{
    if (presetViewer != nullptr && presetViewer->isVisible())
    {
        // Set before the bounds, so that the unit is current when setBounds() triggers the
        // browser's own resized().
        presetViewer->unit = unit;
        presetViewer->setBounds (getLocalBounds());
    }

    if (aboutSplash != nullptr)
        aboutSplash->setBounds (getLocalBounds());
}

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

void ZarvelinOruAudioProcessorEditor::sendValue (int index, float normalisedValue)
{
    // Knobs, switches and menus all send through here, so the value must already be normalised to
    // 0..1.
    processor.setParameterNotifyingHost (index, normalisedValue);
}

void ZarvelinOruAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = dynamic_cast<vnSlider*> (slider);

    if (knob == nullptr)
        return;

    const int index = knob->parameterIndex;
    // A complete gesture surrounds each single change, also during a drag, which keeps begin and
    // end paired without tracking the mouse.
    processor.beginParameterChangeGesture (index);
    sendValue (index, (float) knob->getValue());
    processor.endParameterChangeGesture (index);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void ZarvelinOruAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    auto* clicked = dynamic_cast<vnPresetButton*> (button);

    if (clicked == nullptr)
        return;

    const int id = clicked->commandId;

    // This range holds the band switches and the mode button. They toggle themselves on a click,
    // so the state read here is already the new one.
    if (id >= firstActiveCommand && id <= modeCommand)
        sendValue (id, clicked->getToggleState() ? 1.0f : 0.0f);
    else if (id >= firstEngineCommand && id <= lastEngineCommand)
        showEngineMenu (id);
    else if (id == filterTypeCommand)
        showFilterMenu();
    else if (id == aboutCommand)
        openAboutSplash();
    else if (id == presetBrowserCommand)
        togglePresetViewer();
    else if (id == previousPresetCommand)
        stepPreset (-1);
    else if (id == nextPresetCommand)
        stepPreset (1);
}

std::optional<int> ZarvelinOruAudioProcessorEditor::chooseFromMenu (juce::PopupMenu& menu, int parameter,
                                                                    const char* const* names, int numNames)
{
    const auto& manager = *processor.parameterManager;
    const int current = (int) manager.getPlainValue (parameter);

    menu.clear();
    // Item ids start at 1 because a menu result of 0 means dismissed.
    for (int i = 0; i < numNames; ++i)
        menu.addItem (i + 1, names[i], true, i == current);

    // Must be taken before the menu runs: it becomes null if the editor is deleted meanwhile.
    // Until it has been checked, no member may be touched, nor the menu, which belongs to the
    // editor.
    const juce::Component::SafePointer<ZarvelinOruAudioProcessorEditor> alive (this);
    const int result = runMenu (menu);

    // The host may have closed the window while the menu was open.
    if (alive == nullptr)
        return std::nullopt;

    // A dismissed menu gives the current value again.
    if (result == 0)
        return (int) manager.getDspValue (parameter);

    // Turns the id back into an index: with three names, id 3 gives 2. The limit keeps any other
    // id within the list.
    return juce::jlimit (0, numNames - 1, result - 1);
}

void ZarvelinOruAudioProcessorEditor::showEngineMenu (int engineParameter)
{
    const auto& names = ParameterManager::engineNames;

    // An empty result means the editor is gone, so nothing may use a member after it. Otherwise
    // the index is spread evenly over 0..1: the first engine sends 0 and the last of
    // numEngineTypes sends 1.
    if (const auto engine = chooseFromMenu (engineMenu, engineParameter, names.data(), (int) names.size()))
        sendValue (engineParameter, (float) *engine / (float) (numEngineTypes - 1));
}

void ZarvelinOruAudioProcessorEditor::showFilterMenu()
{
    const auto& names = ParameterManager::filterTypeNames;

    if (const auto filterType = chooseFromMenu (filterMenu, filterTypeCommand, names.data(), (int) names.size()))
    {
        auto& manager = *processor.parameterManager;
        // Stored as a plain value first, so that the manager does the conversion and the next line
        // can read back the normalised value to send.
        manager.setPlainValue (filterTypeCommand, (float) *filterType);
        sendValue (filterTypeCommand, manager.getNormalisedValue (filterTypeCommand));
    }
}

void ZarvelinOruAudioProcessorEditor::openAboutSplash()
{
    aboutSplash = std::make_unique<vnAboutSplash>();
    // The callback destroys the splash that holds it, by way of closeAboutSplash().
    aboutSplash->onDismiss = [this] { closeAboutSplash(); };
    aboutSplash->setVisible (true);
    addAndMakeVisible (*aboutSplash);
    // Sized here because resized() reaches the splash only at the next change of size.
    aboutSplash->setBounds (getLocalBounds());
    aboutSplash->setVisible (true);
    aboutSplash->setAlwaysOnTop (true);
}

// Called from the splash's own click handler: the splash must touch nothing after it.
void ZarvelinOruAudioProcessorEditor::closeAboutSplash()
{
    aboutSplash.reset();
}

void ZarvelinOruAudioProcessorEditor::togglePresetViewer()
{
    if (presetViewer->isVisible())
    {
        presetViewer->setVisible (false);
    }
    else
    {
        presetViewer->setAlwaysOnTop (true);
        // A hidden browser is skipped by coverWithOverlays(), so its unit and bounds may be out of
        // date and are renewed before it is shown.
        presetViewer->unit = unit;
        presetViewer->setBounds (getLocalBounds());
        presetViewer->setVisible (true);
    }

    // The button has alpha 0, so this refreshes what the editor itself draws in that area.
    repaint (presetNameButton.getBounds());
}

void ZarvelinOruAudioProcessorEditor::stepPreset (int delta)
{
    if (presetViewer->isVisible())
        presetViewer->setVisible (false);

    // The viewer does the stepping while hidden too, so it has to exist even if the browser was
    // never opened.
    presetViewer->stepPreset (delta);
    repaint (presetNameButton.getBounds());
}

void ZarvelinOruAudioProcessorEditor::timerCallback()
{
    // A hidden window leaves the flag raised: the first tick on screen catches up.
    if (! WindowVisibility::isOnScreen (*this))
        return;

    // Goes before the capture in takeChangedAreas(), which then sees the refreshed controls and
    // the new fade step.
    advanceFrame();
    for (const auto& area : takeChangedAreas())
        repaint (area);
}

void ZarvelinOruAudioProcessorEditor::advanceFrame()
{
    // Reads and clears the flag in one step, before the refresh: a change that arrives during
    // refreshControls() raises it again for the next tick instead of being lost.
    if (processor.parametersChanged.exchange (false))
        refreshControls();

    // Steps of 0.05 every 33 ms make a fade of about two thirds of a second. Rounding to float can
    // make the sum miss 1 slightly; the else branch then settles it at exactly 1.
    if (fadeIn < 1.0f)
        fadeIn = (float) ((double) fadeIn + 0.05);
    else
        fadeIn = 1.0f;

    unit = FaceLayout::forSize (getWidth(), getHeight()).unit;
}

juce::RectangleList<int> ZarvelinOruAudioProcessorEditor::takeChangedAreas()
{
    auto content = captureContent();
    // On the first call shownContent is empty, so every captured area counts as changed.
    const auto changed = content.differencesFrom (shownContent);
    // Stored before the early return below, so changes made behind an overlay are not reported
    // again later. The comparison has to be finished by now, as it needs the old frame.
    shownContent = std::move (content);

    // An open browser or about splash paints over the whole face; hiding it repaints the window.
    if (presetViewer->isVisible() || aboutSplash != nullptr)
        return {};

    // A path is rendered a little differently where a clip cuts through it: an area that reaches
    // into a child takes in the whole child.
    juce::RectangleList<int> areas;
    for (auto area : changed)
    {
        // The area grows as the loop runs, so a later child that only the enlarged area touches is
        // taken in whole as well.
        for (auto* child : getChildren())
            if (child->isVisible() && child->getBounds().intersects (area))
                area = area.getUnion (child->getBounds());
        areas.add (area);
    }
    // Clipping comes before the test for emptiness, so changes wholly outside the window do not
    // cause a repaint of the corner pixel.
    areas.clipTo (getLocalBounds());

    // A window paints its areas into an image whose origin is their top left corner, and where
    // that origin moves, the edges of shapes and glyphs can round to other pixels: the window's
    // own corner pixel keeps the origin where a full paint has it.
    if (! areas.isEmpty())
        areas.add ({ 0, 0, 1, 1 });
    return areas;
}

void ZarvelinOruAudioProcessorEditor::refreshControls()
{
    // With a notification each knob would run sliderValueChanged() and send the value just read
    // back to the host as a gesture.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].setValue (processor.getParameter (i), juce::dontSendNotification);

    const auto& manager = *processor.parameterManager;

    for (int i = 0; i < numBands; ++i)
        powerButtons[(size_t) i].setToggleState (manager.getDspValue (firstActiveCommand + i) != 0.0f,
                                                 juce::dontSendNotification);

    // The engine and filter buttons hold no state to refresh: their menus read the current value
    // when they are opened.
    modeButton.setToggleState (manager.getDspValue (modeCommand) != 0.0f, juce::dontSendNotification);
}
