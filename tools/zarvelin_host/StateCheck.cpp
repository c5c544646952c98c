#include "StateCheck.h"

#include "PluginHosting.h"

#include <cmath>

namespace
{
juce::MemoryBlock getState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void moveEveryParameter (const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    for (auto* parameter : parameters)
        parameter->setValue (std::fmod (parameter->getValue() + 0.5f, 1.0f));
}
} // namespace

StateCheckResult checkStateRoundTrip (juce::AudioPluginInstance& plugin,
                                      const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    StateCheckResult result;
    const auto saved = getState (plugin);
    result.stateSize = saved.getSize();

    std::vector<float> savedValues;
    for (auto* parameter : parameters)
        savedValues.push_back (parameter->getValue());
    moveEveryParameter (parameters);
    result.changedByEditing = getState (plugin) != saved;

    plugin.setStateInformation (saved.getData(), (int) saved.getSize());
    result.identicalAfterRestore = getState (plugin) == saved;

    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::abs (parameters[i]->getValue() - savedValues[i]) > 1.0e-6f)
            ++result.valuesNotRestored;
    return result;
}

juce::MemoryBlock getFormatState (juce::AudioPluginInstance& plugin)
{
    auto state = getState (plugin);
    if (! isVst3 (plugin))
        return state;

    // The framework's VST3 hosting keeps the component and controller states side by side in XML.
    juce::MemoryBlock componentState;
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
        if (const auto* component = xml->getChildByName ("IComponent"))
            componentState.fromBase64Encoding (component->getAllSubText());
    return componentState;
}

void setFormatState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    if (! isVst3 (plugin))
    {
        plugin.setStateInformation (state.getData(), (int) state.getSize());
        return;
    }

    juce::XmlElement xml ("VST3PluginState");
    // Uses MemoryBlock's own text encoding, the counterpart of fromBase64Encoding in
    // getFormatState. No controller state is supplied.
    xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

bool restoreFormatState (juce::AudioPluginInstance& plugin, const std::vector<juce::AudioProcessorParameter*>& parameters,
                         const juce::MemoryBlock& state)
{
    const auto before = getState (plugin);
    moveEveryParameter (parameters);
    const auto moved = getState (plugin);
    setFormatState (plugin, state);
    const auto taken = getState (plugin) != moved;

    plugin.setStateInformation (before.getData(), (int) before.getSize());
    if (taken)
        setFormatState (plugin, state);
    return taken;
}
