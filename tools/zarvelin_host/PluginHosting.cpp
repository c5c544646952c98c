/*
 * Finds and creates a plug-in instance, lists its parameters and negotiates its bus layout.
 * loadPlugin tries the registered formats in turn, and the instance it returns is what the other
 * functions work on. VST2 and VST3 part ways in applyBusLayout, where a VST2 effect is asked
 * directly before the framework is.
 */
#include "PluginHosting.h"

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats,
                                                       const juce::File& file,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& error)
{
    if (! file.exists())
    {
        error = "no such file: " + file.getFullPathName();
        return nullptr;
    }

    for (auto* format : formats.getFormats())
    {
        if (! format->fileMightContainThisPluginType (file.getFullPathName()))
            continue;

        juce::OwnedArray<juce::PluginDescription> descriptions;
        format->findAllTypesForFile (descriptions, file.getFullPathName());
        if (descriptions.isEmpty())
            continue;

        // Takes the first plug-in found in the file. A failure leaves its reason in `error` and
        // the loop goes on to the next format.
        if (auto instance = formats.createPluginInstance (*descriptions[0], sampleRate, blockSize, error))
            return instance;
    }

    // Keeps a reason given by a format, so `error` should come in empty, or old text would hide
    // this message.
    if (error.isEmpty())
        error = "not a VST3 or VST2 plug-in: " + file.getFullPathName();
    return nullptr;
}

bool isVst3 (const juce::AudioPluginInstance& plugin)
{
    return plugin.getPluginDescription().pluginFormatName == "VST3";
}

std::vector<juce::AudioProcessorParameter*> getPluginParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            parameters.push_back (parameter);
    return parameters;
}

namespace
{
// Stays null when the plug-in does not call visitVSTClient; vst2AcceptsSpeakerArrangement then
// answers false.
void* getVst2Effect (juce::AudioPluginInstance& plugin)
{
    struct EffectFinder : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
        void* effect = nullptr;
    } finder;
    plugin.getExtensions (finder);
    return finder.effect;
}
} // namespace

bool applyBusLayout (juce::AudioPluginInstance& plugin, BusLayoutChoice layout)
{
    const auto channels = getChannels (layout);
    const auto channelSet = [] (int count)
    {
        return count == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    };

    juce::AudioProcessor::BusesLayout requested;
    requested.inputBuses.add (channelSet (channels.inputs));
    requested.outputBuses.add (channelSet (channels.outputs));

    // The effect is asked before setBusesLayout, so a refusal leaves the instance's buses as they
    // were. VST3 skips the question.
    if (! isVst3 (plugin) && ! vst2AcceptsSpeakerArrangement (getVst2Effect (plugin), channels))
        return false;
    return plugin.setBusesLayout (requested);
}
