#include "core/FactoryPresets.h"

#include "core/FolderHandle.h"
#include "core/UntrustedText.h"
#include "core/WriteBesideThenRename.h"

#include "FactoryPresetData.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
const char* const presetFolderPath = "Audio Vantorel/Zarvelin3";
const char* const installMarkerPath = "Factory/00 - Clean Init.vnpreset";
const char* const macResourceFolderName = "__MACOSX";
const char* const startupPresetPath = "User/Default.vnpreset";

#if JUCE_LINUX || JUCE_BSD
// The framework only consults ~/.config/user-dirs.dirs, not the environment. A value that is not
// UTF-8 is ignored like a relative one: the framework's strings read past the end of a truncated
// sequence, and its file operations then climb from folder to "parent" without end.
juce::String configHomeVariable()
{
    const char* value = std::getenv ("XDG_CONFIG_HOME");

    if (value == nullptr || ! UntrustedText::isStrictUtf8 (value, std::strlen (value)))
        return {};

    return juce::String::fromUTF8 (value);
}
#endif

juce::File applicationDataFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    const auto configHome = configHomeVariable();

    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
   #endif
}

// Another installation may create the same folder at the same moment, so a failed creation
// counts as success when the folder is there afterwards. The climb stops at a folder that is its
// own parent.
bool ensureFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();
    if (parent == folder || ! ensureFolder (parent))
        return false;

    folder.createDirectory();
    return folder.isDirectory();
}

// An unpacked file carries the entry's date as its times (not every system keeps a creation time).
bool setTimesFromEntry (const juce::File& file, juce::Time date)
{
    file.setCreationTime (date);
    return file.setLastModificationTime (date) && file.setLastAccessTime (date);
}

bool writeFileEntry (juce::ZipFile& archive, int index, const juce::File& target)
{
    std::unique_ptr<juce::InputStream> source (archive.createStreamForEntry (index));

    if (source == nullptr || ! ensureFolder (target.getParentDirectory()))
        return false;

    const auto& entry = *archive.getEntry (index);
    return writeBesideThenRename (target, *source, entry.uncompressedSize,
                                  [&entry] (const juce::File& written) { return setTimesFromEntry (written, entry.fileTime); });
}

bool unpackEntry (juce::ZipFile& archive, int index, const juce::File& presetFolder)
{
    const auto path = archive.getEntry (index)->filename;
    const auto target = presetFolder.getChildFile (path);

    if (! target.isAChildOf (presetFolder))
        return false;

    if (path.endsWithChar ('/'))
        return ensureFolder (target);

    return writeFileEntry (archive, index, target);
}

void installFactoryPresets (const juce::File& presetFolder)
{
    ensureFolder (presetFolder);

    juce::ZipFile archive (new juce::MemoryInputStream (FactoryPresetData::FactoryPresets_zip,
                                                        (size_t) FactoryPresetData::FactoryPresets_zipSize,
                                                        false),
                           true);

    for (int i = 0; i < archive.getNumEntries(); ++i)
        if (! unpackEntry (archive, i, presetFolder))
            break;

    juce::String why;
    FolderHandle::open (presetFolder, why).removeChild (macResourceFolderName);
}
} // namespace

juce::File getPresetFolder()
{
    return applicationDataFolder().getChildFile (presetFolderPath);
}

void installFactoryPresetsIfMissing (const juce::File& presetFolder)
{
    if (! presetFolder.getChildFile (installMarkerPath).exists())
        installFactoryPresets (presetFolder);
}

juce::File getStartupPresetFile (const juce::File& presetFolder)
{
    return presetFolder.getChildFile (startupPresetPath);
}
