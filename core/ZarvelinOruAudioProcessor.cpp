/*
 * Brings one plug-in instance to a playable state and turns its parameter values into host state
 * and back. The constructor prepares the DSP objects first, then creates the parameter manager,
 * sends the defaults through the call a host uses, and last opens a startup preset if there is
 * one. State is saved as one XML element per parameter index, holding the normalised value. On
 * loading, the block is checked before the XML parser sees it, and a refused block leaves every
 * parameter as it was.
 */
#include "core/ZarvelinOruAudioProcessor.h"

#include "core/FactoryPresets.h"
#include "core/PresetFileText.h"
#include "core/UntrustedText.h"
#include "core/ValueText.h"
#include "dsp/engines/arc_engine_table.h"

#include <cmath>

namespace
{
using P = ParameterManager;

// The framework's binary form of a state is a magic number, the length of the text and the XML
// text. Text that the framework's parser cannot read safely is not read.
bool isValidStateText (const void* data, int sizeInBytes)
{
    // Eight bytes are the magic number and the length alone, so a block must be longer to hold
    // text.
    if (data == nullptr || sizeInBytes <= 8)
        return false;

    // The shorter of the two lengths counts: a 100-byte block that declares 500 has 92 bytes
    // checked. A declared length with its top bit set turns negative here and fails the test for a
    // positive length.
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto length = juce::jmin (sizeInBytes - 8, declaredLength);
    return length > 0 && UntrustedText::isSafeToParseAsXml (static_cast<const char*> (data) + 8, (size_t) length);
}
} // namespace

// Only the filterpod pair is given the shared context; the other filters are default-constructed.
// The context is declared before the bank in the processor, so it already exists at this point.
ZarvelinOruAudioProcessor::FilterBank::FilterBank (vnsp_context& context)
    : filterpod { vnsp_filterpod { context }, vnsp_filterpod { context } }
{
}

// Returns a pointer into the bank, which keeps ownership, or null for a type outside the list. The
// channel is used as an array index unchecked, so it must be 0 or 1.
vnsp_filter* ZarvelinOruAudioProcessor::FilterBank::forType (int filterType, int channel)
{
    switch (filterType)
    {
        case P::fourPoleLowPass:  return &ladder[channel];
        case P::threePoleLowPass: return &creakbox[channel];
        case P::twoPoleLowPass:   return &lowPass2[channel];
        case P::fourPoleHighPass: return &highPass4[channel];
        case P::twoPoleHighPass:  return &highPass2[channel];
        case P::fourPoleBandPass: return &bandPass4[channel];
        case P::notch:            return &notch[channel];
        case P::ms20LowPass:      return &ms20LowPass[channel];
        case P::ms20HighPass:     return &ms20HighPass[channel];
        case P::ms20BandPass:     return &ms20BandPass[channel];
        case P::bandPass914:      return &bandPass914[channel];
        case P::filterpod:        return &filterpod[channel];
        case P::bypass:           return &bypass[channel];
        default: return nullptr;
    }
}

ZarvelinOruAudioProcessor::ZarvelinOruAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      filterBank (context)
{
    buildEngines();
    setUpSmoothers();
    updateMeterCoefficients();
    setUpCompressor();

    // Both pointers of each channel start on a real filter, so neither is null before a filter
    // type has been chosen.
    for (int channel : { left, right })
        currentFilter[channel] = pendingFilter[channel] = filterBank.forType (P::fourPoleLowPass, channel);

    parameterManager = std::make_unique<ParameterManager>();
    parametersChanged = true;
    currentPresetName = "Default";
    presetFileTag = PresetFileText::rootTag;
    currentPresetIndex = -1;

    setUpPresetFolder();
    // The defaults go in before the startup preset, so that the preset's values win. The preset
    // folder must be set by then, because the search for the startup preset reads it.
    applyDefaultsThroughParameterPath();
    openStartupPreset();
}

void ZarvelinOruAudioProcessor::setUpPresetFolder()
{
    presetFolder = getPresetFolder();
    installFactoryPresetsIfMissing (presetFolder);
}

void ZarvelinOruAudioProcessor::openStartupPreset()
{
    const auto startupPreset = getStartupPresetFile (presetFolder);
    if (startupPreset.existsAsFile())
        openPresetFile (startupPreset);
}

ZarvelinOruAudioProcessor::~ZarvelinOruAudioProcessor() = default;

// Builds every engine type for each band and channel up front. The engines array owns the objects;
// currentEngine and pendingEngine only point into it, and every slot starts at engineThru. Slots
// run from HIGH to LOW: HIGH left is (2 - 2) * 2 + 0 = 0 and LOW right is (2 - 0) * 2 + 1 = 5.
void ZarvelinOruAudioProcessor::buildEngines()
{
    for (int band = 0; band < numBands; ++band)
        for (int channel : { left, right })
            for (int type = 0; type < numEngineTypes; ++type)
                engines[type][band][channel] = arcEngineTable[(size_t) type].build (context);

    for (int band = 0; band < numBands; ++band)
        for (int channel : { left, right })
            currentEngine[(size_t) engineSlot (band, channel)] = pendingEngine[(size_t) engineSlot (band, channel)]
                = engines[engineThru][band][channel].get();
}

void ZarvelinOruAudioProcessor::setUpSmoothers()
{
    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &lowGainSmoother, &midGainSmoother,
                            &highGainSmoother, &filterFrequencySmoother, &compressorAmountSmoother,
                            &lowCrossoverSmoother, &highCrossoverSmoother })
        smoother->setControlRateDivisor (controlPeriod);
    feedbackEnvelope.setControlRateDivisor (controlPeriod);
    mixSmoother.setControlRateDivisor (controlPeriod);

    outputGainSmoother.setTime (0.01f);
    compressorAmountSmoother.setTime (0.01f);
    feedbackGainSmoother.setTime (0.01f);
}

// The coefficients depend on the sample rate and are out of date once it changes. At 48000 the
// release time of 0.009375 gives exp(-1/450), about 0.998, while the attack time gives
// exp(-1/0.015), which is practically zero.
void ZarvelinOruAudioProcessor::updateMeterCoefficients()
{
    const float rate = context.globalSampleRate;
    for (auto& meter : meters)
    {
        meter.attackCoefficient = (float) std::exp (-1.0 / (double) (rate * meter.attackTime));
        meter.releaseCoefficient = (float) std::exp (-1.0 / (double) (rate * meter.releaseTime));
    }
}

void ZarvelinOruAudioProcessor::setUpCompressor()
{
    compressor.setInputGain (0.0f);
    compressor.setThreshold (0.0f);
    compressor.setAttack (0.0005f);
    compressor.setRelease (0.05f);
    // So high a ratio makes the compressor work practically as a limiter.
    compressor.setRatio (1000.0f);
    compressor.setOutputGain (0.0f);
}

// The values sent are the ones the manager already holds; the point is that setParameter also
// marks each index, so the audio thread routes all defaults into the DSP objects in its first
// block. The notifying call is deprecated in JUCE, hence the silenced warning.
void ZarvelinOruAudioProcessor::applyDefaultsThroughParameterPath()
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int index = 0; index < numParameters; ++index)
        setParameterNotifyingHost (index, parameterManager->getNormalisedValue (index));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

const juce::String ZarvelinOruAudioProcessor::getName() const { return "Zarvelin Oru"; }
void ZarvelinOruAudioProcessor::prepareToPlay (double, int) {}
void ZarvelinOruAudioProcessor::releaseResources() {}
double ZarvelinOruAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ZarvelinOruAudioProcessor::acceptsMidi() const { return false; }
bool ZarvelinOruAudioProcessor::producesMidi() const { return false; }
bool ZarvelinOruAudioProcessor::hasEditor() const { return true; }
// Some hosts cope badly with a plug-in that reports no programs, so one nameless program is
// reported.
int ZarvelinOruAudioProcessor::getNumPrograms() { return 1; }
int ZarvelinOruAudioProcessor::getCurrentProgram() { return 0; }
void ZarvelinOruAudioProcessor::setCurrentProgram (int) {}
const juce::String ZarvelinOruAudioProcessor::getProgramName (int) { return {}; }
void ZarvelinOruAudioProcessor::changeProgramName (int, const juce::String&) {}

// Accepts mono to mono, mono to stereo and stereo to stereo. Stereo to mono is refused, and so is
// a layout with a disabled main bus.
bool ZarvelinOruAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();
    const auto output = layout.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    return (input == mono && (output == mono || output == stereo)) || (input == stereo && output == stereo);
}

void ZarvelinOruAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement root ("Root");
    for (int index = 0; index < numParameters; ++index)
    {
        const double value = parameterManager->getNormalisedValue (index);
        // The index is the tag, so parameter 3 at 0.5 becomes a child tagged 3 with the text 0.5.
        // Renumbering parameters would therefore send the values of saved sessions to the wrong
        // places.
        root.createNewChildElement (juce::String (index))->addTextElement (juce::String (value));
    }
    copyXmlToBinary (root, destination);
}

void ZarvelinOruAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // This has to come before getXmlFromBinary, which hands the text to the parser.
    if (! isValidStateText (data, sizeInBytes))
        return;

    const auto root = getXmlFromBinary (data, sizeInBytes);
    if (root == nullptr)
        return;

    // Children may come in any order. A parameter without a child keeps its present value, and of
    // two children with the same index the later one wins.
    for (const auto* child : root->getChildIterator())
        setParameter (readIndexText (child->getTagName()), (float) readValueText (child->getAllSubText()));
    parametersChanged = true;
}
