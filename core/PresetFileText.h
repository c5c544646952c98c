#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading preset files that come from the disk or from the user, never trusted: only regular
// files of at most maximumPresetFileSize bytes are read, and only text that the framework's parser
// reads safely is parsed (UntrustedText).
namespace PresetFileText
{
constexpr juce::int64 maximumPresetFileSize = 1 << 20;

// The root element's tag of a preset, compared ignoring letter case when read.
constexpr const char* rootTag = "Zarvi3PresetFile";

// The whole text of the file; false for anything that is not a regular, readable file within the
// size limit (FIFOs, devices and links to them included) or that is not valid UTF-8.
bool read (const juce::File& file, juce::String& text);

// The root element of the text with its attributes (children are not read); null when the text is
// not safe to parse or does not parse.
std::unique_ptr<juce::XmlElement> parseRootElement (const juce::String& text);

// The same for the text of a file, read as above.
std::unique_ptr<juce::XmlElement> parseRootElement (const juce::File& file);
} // namespace PresetFileText
