#include "core/ZarvelinOruAudioProcessor.h"

juce::AudioProcessorEditor* ZarvelinOruAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
