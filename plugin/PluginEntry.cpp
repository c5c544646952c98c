#include "core/ZarvelinOruAudioProcessor.h"

// Called by the framework's format clients once per plug-in instance; the client owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZarvelinOruAudioProcessor();
}
