// Preset files (".vnpreset") and the one-line clipboard form of a preset.

#include "core/ZarvelinOruAudioProcessor.h"

#include "core/PresetFileText.h"
#include "core/ValueText.h"
#include "core/WriteBesideThenRename.h"

#include "ZarvelinVersion.h"

namespace
{
const char* const writtenPluginVersion = ZARVELIN_VERSION_TEXT;
const char* const presetNameAttribute = "presetName";
const char* const errorLoadingPresetName = "Error Loading Preset";

// Layout for files: wrapped lines with CRLF ends, unlike the clipboard form.
juce::XmlElement::TextFormat presetFileFormat()
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}

// Without the XML header and line breaks the whole preset fits on one line.
juce::XmlElement::TextFormat clipboardFormat()
{
    return juce::XmlElement::TextFormat().singleLine().withoutHeader();
}

} // namespace

void ZarvelinOruAudioProcessor::openPresetFile (juce::File file)
{
    // Null when the file cannot be read or parsed. That case and a foreign root tag change only
    // the preset name, which then shows the error; the parameters keep their values.
    const auto element = PresetFileText::parseRootElement (file);

    if (element != nullptr && element->getTagName().equalsIgnoreCase (presetFileTag))
        applyPresetXml (*element);
    else
        currentPresetName = errorLoadingPresetName;
}

bool ZarvelinOruAudioProcessor::savePresetFile (juce::File file)
{
    // Set before fillPresetXml, which writes this name into the file.
    currentPresetName = file.getFileNameWithoutExtension();

    juce::XmlElement element (presetFileTag);
    fillPresetXml (element);
    parametersChanged = true;

    const auto text = element.toString (presetFileFormat());
    // The stream only points at the string's bytes (false means no copy), so text must stay alive
    // and unchanged until the write is done.
    juce::MemoryInputStream source (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    return writeBesideThenRename (file, source, (juce::int64) text.getNumBytesAsUTF8());
}

void ZarvelinOruAudioProcessor::presetToText (juce::String& text)
{
    juce::XmlElement element (presetFileTag);
    fillPresetXml (element);
    text = element.toString (clipboardFormat());
}

void ZarvelinOruAudioProcessor::pastePresetText (const juce::String& text)
{
    // Text that does not parse leaves everything as it was, the name included.
    if (const auto element = PresetFileText::parseRootElement (text))
        applyPresetXml (*element);
}

void ZarvelinOruAudioProcessor::setCurrentPresetName (const juce::String& name)
{
    currentPresetName = name;
}

void ZarvelinOruAudioProcessor::applyPresetXml (const juce::XmlElement& element)
{
    // openPresetFile has tested the tag already, but pastePresetText passes on whatever root it
    // got.
    if (! element.getTagName().equalsIgnoreCase (presetFileTag))
        return;

    currentPresetName = element.getStringAttribute (presetNameAttribute);

    // Each parameter's number is its attribute name, so renumbering parameters would change what
    // saved presets load. A missing attribute does not skip the parameter: readValueText then gets
    // an empty string.
    for (int index = 0; index < numParameters; ++index)
    {
        const auto value = (float) readValueText (element.getStringAttribute (juce::String (index)));

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        setParameterNotifyingHost (index, value);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    // Once after the loop, when the name and all values are in place.
    updateHostDisplay();
    parametersChanged = true;
}

void ZarvelinOruAudioProcessor::fillPresetXml (juce::XmlElement& element)
{
    // Written for information: applyPresetXml does not read it.
    element.setAttribute ("pluginVersion", writtenPluginVersion);
    element.setAttribute (presetNameAttribute, currentPresetName);

    for (int index = 0; index < numParameters; ++index)
        element.setAttribute (juce::String (index), (double) getParameter (index));
}
