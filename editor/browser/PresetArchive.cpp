/*
 * Unpacks a zip entry by entry, checking the path of an entry before it is written, and packs a
 * folder into a zip inside a fresh temporary folder. An export has two steps: writeFolderArchive
 * makes the archive, then the caller passes it to deliverFolderArchive or discardFolderArchive.
 * Discarding deletes the whole folder around the archive, so these two must be given nothing but a
 * file made by writeFolderArchive.
 */
#include "editor/browser/PresetArchive.h"

#include "core/UntrustedText.h"

#include <cstring>

#if ! JUCE_WINDOWS
 #include <cstdlib>
#endif

namespace
{
bool isSafeEntryPath (const juce::String& path, const juce::File& folder)
{
    // The archive's name bytes reach the String unchecked; the framework's path walking would run
    // past the end of a truncated sequence.
    const auto* bytes = path.toRawUTF8();

    if (path.startsWithChar ('/') || ! UntrustedText::isStrictUtf8 (bytes, std::strlen (bytes)))
        return false;

    // Judged by where the path leads: ../x resolves to a place beside the folder and is refused.
    return path.isEmpty() || folder.getChildFile (path).isAChildOf (folder);
}

bool unpackEntry (juce::ZipFile& zip, int index, const juce::File& folder)
{
    const auto* entry = zip.getEntry (index);

    if (entry == nullptr || entry->isSymbolicLink)
        return false;

    // Backslashes are turned first, so that ..\x is judged like ../x.
    if (! isSafeEntryPath (entry->filename.replaceCharacter ('\\', '/'), folder))
        return false;

    return zip.uncompressEntry (index, folder, juce::ZipFile::OverwriteFiles::yes,
                                juce::ZipFile::FollowSymlinks::no).wasOk();
}

// A folder only this user can reach, under a name nobody could have planted beforehand.
juce::File createPrivateTemporaryFolder()
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

#if ! JUCE_WINDOWS
    auto pattern = temp.getChildFile ("zarvelin-export-XXXXXX").getFullPathName().toStdString();

    // mkdtemp replaces the X characters in place, so pattern holds the name of the created folder
    // afterwards.
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (juce::String (pattern));
#else
    const auto folder = temp.getNonexistentChildFile ("zarvelin-export", {}, false);
    return folder.createDirectory() ? folder : juce::File();
#endif
}
} // namespace

bool PresetArchive::unpackInto (const juce::File& archive, const juce::File& targetFolder)
{
    const auto folder = targetFolder.getChildFile (archive.getFileNameWithoutExtension());

    // An archive named ...zip has the bare name .., which resolves to the parent of targetFolder
    // and is refused here.
    if (! folder.isAChildOf (targetFolder) || folder.getParentDirectory() != targetFolder || folder.isSymbolicLink())
        return false;

    juce::ZipFile zip (archive);

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (! unpackEntry (zip, i, folder))
            return false;

    return true;
}

juce::File PresetArchive::writeFolderArchive (const juce::File& folder)
{
    juce::ZipFile::Builder builder;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles))
        builder.addFile (file, 0, file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    const auto privateFolder = createPrivateTemporaryFolder();

    if (privateFolder == juce::File())
        return {};

    const auto archive = privateFolder.getChildFile (folder.getFileName() + ".zip");
    bool written = false;

    {
        // The inner block closes the stream before the archive is handed out or its folder
        // deleted. The status is read after flush, so that a failure to write the last buffered
        // bytes counts too.
        juce::FileOutputStream out (archive, 16384);

        if (out.openedOk())
        {
            written = builder.writeToStream (out, nullptr);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    if (written)
        return archive;

    privateFolder.deleteRecursively();
    return {};
}

bool PresetArchive::deliverFolderArchive (const juce::File& archive, const juce::File& destination)
{
    // Already in place: going on would delete the archive along with its folder.
    if (destination == archive)
        return true;

    const bool moved = archive.moveFileTo (destination);
    discardFolderArchive (archive);
    return moved;
}

void PresetArchive::discardFolderArchive (const juce::File& archive)
{
    archive.getParentDirectory().deleteRecursively();
}
