/*
 * Creates the plug-in window; whoever calls createEditor owns the returned object.
 */
#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/ZarvelinOruAudioProcessorEditor.h"

juce::AudioProcessorEditor* ZarvelinOruAudioProcessor::createEditor()
{
    return new ZarvelinOruAudioProcessorEditor (*this);
}
