/*
 * Reads a preset's values by parameter index and sends them to a hosted plug-in's parameters.
 */
#include "PresetApplication.h"

#include "core/PresetFileText.h"
#include "core/ValueText.h"

std::optional<PresetValues> readPresetFile (const juce::File& file, int numParameters)
{
    const auto element = PresetFileText::parseRootElement (file);
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (PresetFileText::rootTag))
        return std::nullopt;

    // The name is empty when the attribute is missing. Values are stored under the parameter's
    // index as attribute name, "0", "1" and so on.
    PresetValues preset { element->getStringAttribute ("presetName"), {} };
    for (int index = 0; index < numParameters; ++index)
        preset.values.push_back ((float) readValueText (element->getStringAttribute (juce::String (index))));
    return preset;
}

void applyPresetValues (const PresetValues& preset, const std::vector<juce::AudioProcessorParameter*>& parameters)
{
    // Stops at the end of the shorter list, so extra parameters keep their values and extra preset
    // values are ignored.
    for (size_t index = 0; index < parameters.size() && index < preset.values.size(); ++index)
        parameters[index]->setValueNotifyingHost (preset.values[index]);
}
