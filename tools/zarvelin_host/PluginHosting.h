#pragma once

#include "HostOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// Loads the VST3 bundle or VST2 module at `file`; on failure returns nullptr and sets `error`.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats,
                                                       const juce::File& file,
                                                       double sampleRate,
                                                       int blockSize,
                                                       juce::String& error);

bool isVst3 (const juce::AudioPluginInstance& plugin);

// The plug-in's own parameters, without the bypass parameter that a format wrapper adds.
std::vector<juce::AudioProcessorParameter*> getPluginParameters (juce::AudioPluginInstance& plugin);

// Asks the plug-in for the layout and applies it; false when the plug-in refuses it.
// Call before prepareToPlay.
bool applyBusLayout (juce::AudioPluginInstance& plugin, BusLayoutChoice layout);

// VST2 only: offers the channel counts to the plug-in itself (the framework's VST2 hosting
// checks them only against the plug-in's pin counts). True when the plug-in takes them.
bool vst2AcceptsSpeakerArrangement (void* effect, BusLayoutChannels channels);
