#pragma once

#include <juce_core/juce_core.h>

// The preset folder shared by every deliverable: "Audio Vantorel/Zarvelin3" below the machine's
// application-data folder (on Linux the user's configuration folder, $XDG_CONFIG_HOME or ~/.config).
juce::File getPresetFolder();

// Unpacks the embedded factory archive into presetFolder unless its install marker
// "Factory/00 - Clean Init.vnpreset" exists (as a file or a folder), then deletes a "__MACOSX"
// folder there. Every file is written under a temporary name and renamed into place, so two
// installations running at the same moment never leave a truncated or mixed file. Failures end
// the unpacking silently.
void installFactoryPresetsIfMissing (const juce::File& presetFolder);

// "User/Default.vnpreset" in presetFolder: the preset every new processor opens when it is a file.
juce::File getStartupPresetFile (const juce::File& presetFolder);
