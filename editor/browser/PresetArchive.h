#pragma once

#include <juce_core/juce_core.h>

// Zip archives of preset folders: unpacking an imported archive and writing an exported folder.
namespace PresetArchive
{
// Unpacks the archive into the child of targetFolder named after the archive without its
// extension. That folder must be a strict child of targetFolder and not a link, else nothing is
// unpacked. Entries unpack in archive order; a link entry, a stored path that is absolute or
// climbs out of the folder, or a failed write ends the unpacking there. False when it ended early.
bool unpackInto (const juce::File& archive, const juce::File& targetFolder);

// Writes every file below folder, at any depth, as a stored entry named by its relative path
// ("/" between folders) into a new archive named folder's name + ".zip", inside a fresh folder
// of its own in the temporary folder. The archive, or an invalid File when it could not be
// written (the fresh folder is removed then).
juce::File writeFolderArchive (const juce::File& folder);

// Moves an archive made by writeFolderArchive to destination, replacing a file there, and
// removes its temporary folder.
bool deliverFolderArchive (const juce::File& archive, const juce::File& destination);

// Removes an archive made by writeFolderArchive together with its temporary folder.
void discardFolderArchive (const juce::File& archive);
} // namespace PresetArchive
