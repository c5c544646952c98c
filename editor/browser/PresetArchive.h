#pragma once

#include "core/PresetFileText.h"

#include <juce_core/juce_core.h>

// Zip archives of preset folders (libzip: it reads and writes archives of more than 65,535
// entries, checks every entry's CRC as it inflates, and is read from an open descriptor).
namespace PresetArchive
{
// What one import or export may hold: no entry larger than a preset file may be, and together
// no more entries and bytes than a large library (a hundred thousand presets of a few kilobytes).
// An archive over them is refused before anything is written.
constexpr juce::int64 maximumEntrySize = PresetFileText::maximumPresetFileSize;
constexpr juce::int64 maximumTotalSize = juce::int64 { 256 } << 20;
constexpr juce::int64 maximumEntries = 100000;

// Whether it went through, and the one line that says what happened.
struct Outcome
{
    bool succeeded = false;
    juce::String message;
};

// Unpacks the archive (a regular file) into the child of targetFolder named after the archive
// without its extension. Entries unpack in archive order, each checked (name, size, CRC and, for
// presets, the preset reader with presetTag as root) and then renamed over its target; the first
// entry that fails stops the unpacking and keeps the file it would have replaced. Nothing in the
// tree is reached through a link, and no name climbs out or is hidden.
Outcome unpackInto (const juce::File& archive, const juce::File& targetFolder, const juce::String& presetTag);

// Writes every file below folder (no hidden ones, no links leading out of it, only regular files
// within the size limit) as stored entries named by their relative paths into destination,
// which is replaced only once the archive is complete.
Outcome exportFolder (const juce::File& folder, const juce::File& destination);

// Copies a preset file to destination, replacing it only with the complete copy; nothing
// happens when destination is the preset file itself.
Outcome exportPreset (const juce::File& preset, const juce::File& destination);
} // namespace PresetArchive
