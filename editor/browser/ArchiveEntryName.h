#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Names of archive entries and of the files that become them, as raw bytes.
namespace ArchiveEntryName
{
// Strict UTF-8 without control characters.
bool isClean (const std::string& name);

// A name the preset tree hides or that leaves its folder: empty, or starting with ".".
bool isHiddenOrClimbing (const std::string& component);

// The "/"-separated components of a relative path (a "\" counts as "/"); false, with the
// reason, when the path is absolute, not clean, or has a component that is hidden or climbs.
bool split (const std::string& path, std::vector<std::string>& components, juce::String& why);

// The name for a message: bytes that are not clean shown as "?".
juce::String printable (const std::string& name);

// "1 preset", "3 presets".
juce::String presetCount (int count);

bool isPresetName (const std::string& name);
} // namespace ArchiveEntryName
