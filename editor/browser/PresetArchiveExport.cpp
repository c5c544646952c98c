/*
 * Exports a folder of presets as a zip archive, or one preset as a plain copy. For a folder,
 * listFolder and listEntry call each other down the tree and gather file contents, totals and skip
 * counts in one Listing; writeArchive then turns it into an archive of uncompressed entries. The
 * contents stay in memory from the listing until the archive is closed, because libzip reads them
 * there. Going over a limit ends the listing before the destination is touched, while files that
 * are skipped are just counted and named in the closing message.
 */
#include "editor/browser/PresetArchive.h"

#include "editor/browser/ArchiveEntryName.h"
#include "core/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <vector>

namespace
{
struct FileToExport
{
    // Path below the exported folder with "/" between the names, used as the entry's name; a
    // single-preset export leaves it empty.
    std::string relativePath;
    std::vector<char> bytes;
    time_t modified = 0;
};

// Files left out of an export, by why.
struct Skipped
{
    int badNames = 0, hidden = 0, links = 0, unreadable = 0;

    // Two hidden files and nothing else give "; skipped 2 hidden". With nothing skipped the text
    // is empty, so the caller can append it unasked.
    juce::String describe() const
    {
        juce::StringArray parts;
        const auto add = [&parts] (int count, const char* what) { if (count > 0) parts.add (juce::String (count) + " " + what); };
        add (badNames, "not UTF-8 or with control characters or \\");
        add (hidden, "hidden");
        add (links, "links out of the folder or to nothing");
        add (unreadable, "unreadable, not files or over 1 MiB");
        return parts.isEmpty() ? juce::String() : "; skipped " + parts.joinIntoString (", ");
    }
};

struct Listing
{
    std::vector<FileToExport> files;
    juce::int64 totalBytes = 0;
    Skipped skipped;
    // Set by addFile for the first file that does not fit. The listing is then incomplete and
    // exportFolder gives up on it.
    bool overLimits = false;
};

// A regular file of at most one entry's size, opened without blocking (a FIFO would wait for a
// writer) and checked on the open descriptor.
bool readRegularFile (const std::string& path, bool followLink, FileToExport& file)
{
    // Without followLink a path that has become a link since it was examined fails to open instead
    // of being followed.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));

    if (fd < 0)
        return false;

    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= PresetArchive::maximumEntrySize;

    if (ok)
    {
        file.modified = info.st_mtime;
        // The size is taken once: a file that grows meanwhile is read up to this size, and one
        // that shrinks makes read return 0 and fails. An empty file skips the loop and succeeds.
        file.bytes.resize ((size_t) info.st_size);
        size_t done = 0;

        while (ok && done < file.bytes.size())
        {
            const auto n = ::read (fd, file.bytes.data() + done, file.bytes.size() - done);
            ok = n > 0;
            done += ok ? (size_t) n : 0;
        }
    }

    ::close (fd);
    return ok;
}

// Resolves the links in path and compares the result with the resolved root. The added "/" keeps
// "/data/bass2/x" from passing as inside "/data/bass". A link to nothing has no real path and
// counts as outside.
bool leadsInside (const std::string& path, const std::string& realFolder)
{
    char* real = ::realpath (path.c_str(), nullptr);
    const bool inside = real != nullptr && juce::String (real).startsWith (juce::String (realFolder) + "/");
    // realpath allocated the text because it was given no buffer; free accepts the null of a
    // failed call.
    std::free (real);
    return inside;
}

// Declared ahead because listEntry and listFolder call each other.
void listFolder (const std::string& path, const std::string& relative, const std::string& realRoot, Listing& listing);

void addFile (FileToExport file, Listing& listing)
{
    // Both limits are tested before the file is added, so the listing stays within them and a file
    // that reaches a limit exactly still goes in.
    if ((juce::int64) listing.files.size() >= PresetArchive::maximumEntries
        || listing.totalBytes + (juce::int64) file.bytes.size() > PresetArchive::maximumTotalSize)
    {
        listing.overLimits = true;
        return;
    }

    listing.totalBytes += (juce::int64) file.bytes.size();
    listing.files.push_back (std::move (file));
}

// Sorts one directory entry into a skip count, a deeper folder or a file to export. The order
// matters: the name is judged before the file system is asked, and lstat looks at a link itself
// rather than at its target. A link to a folder inside the root passes the link test but fails in
// readRegularFile, and so counts as unreadable.
void listEntry (const std::string& path, const std::string& relative, const std::string& name,
                const std::string& realRoot, Listing& listing)
{
    struct stat info {};

    // A "\" would read as a folder separator on import.
    if (! ArchiveEntryName::isClean (name) || name.find ('\\') != std::string::npos)
        ++listing.skipped.badNames;
    else if (ArchiveEntryName::isHiddenOrClimbing (name))
        ++listing.skipped.hidden;
    else if (::lstat (path.c_str(), &info) != 0)
        ++listing.skipped.unreadable;
    else if (S_ISDIR (info.st_mode))
        listFolder (path, relative + "/", realRoot, listing);
    else if (S_ISLNK (info.st_mode) && ! leadsInside (path, realRoot))
        ++listing.skipped.links;
    else
    {
        FileToExport file { relative, {}, 0 };

        if (readRegularFile (path, S_ISLNK (info.st_mode), file))
            addFile (std::move (file), listing);
        else
            ++listing.skipped.unreadable;
    }
}

// Depth first, in the file system's order; links to folders are not entered.
void listFolder (const std::string& path, const std::string& relative, const std::string& realRoot, Listing& listing)
{
    juce::String why;
    const auto folder = FolderHandle::open (juce::File (juce::String::fromUTF8 (path.data(), (int) path.size())), why);

    if (! folder.isOpen())
    {
        ++listing.skipped.unreadable;
        return;
    }

    for (const auto& name : folder.childNames())
    {
        // Tested at each level, so that the whole recursion unwinds once a limit is passed.
        if (listing.overLimits)
            break;

        // The file "Deep.vnpreset" in the folder "Bass" gets the relative path
        // "Bass/Deep.vnpreset", as listEntry adds the "/" when it descends. A folder gets no entry
        // of its own, so empty ones are absent from the archive.
        listEntry (path + "/" + name, relative + name, name, realRoot, listing);
    }
}

juce::String zipError (zip_t* zip)
{
    return zip_error_strerror (zip_get_error (zip));
}

bool addStoredEntry (zip_t* zip, const FileToExport& file)
{
    // The listing outlives the archive, so libzip reads the bytes where they are.
    auto* source = zip_source_buffer (zip, file.bytes.data(), file.bytes.size(), 0);

    if (source == nullptr)
        return false;

    const auto index = zip_file_add (zip, file.relativePath.c_str(), source, ZIP_FL_ENC_UTF_8);

    // zip_file_add takes over the source only when it succeeds; after a failure it has to be freed
    // here.
    if (index < 0)
    {
        zip_source_free (source);
        return false;
    }

    return zip_set_file_compression (zip, (zip_uint64_t) index, ZIP_CM_STORE, 0) == 0
           && zip_file_set_mtime (zip, (zip_uint64_t) index, file.modified, 0) == 0;
}

// libzip writes no archive without entries: that one is its end record alone.
juce::String writeEmptyArchive (const juce::File& destination)
{
    // The four signature bytes are given and the other 18 are zero by initialisation, which states
    // an archive of no entries.
    const char endRecord[22] = { 'P', 'K', 5, 6 };
    juce::String why;
    const auto folder = FolderHandle::open (destination.getParentDirectory(), why);

    if (folder.isOpen())
        folder.replaceFile (destination.getFileName().toStdString(), endRecord, sizeof endRecord, why);

    return why;
}

// libzip writes into a temporary file beside the destination and renames it over the
// destination when it is complete; until then the destination stays as it was.
juce::String writeArchive (const Listing& listing, const juce::File& destination)
{
    if (listing.files.empty())
        return writeEmptyArchive (destination);

    int error = 0;
    // ZIP_TRUNCATE disregards what an existing destination holds, so its old entries do not reach
    // the new archive.
    zip_t* zip = zip_open (destination.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);

    if (zip == nullptr)
    {
        zip_error_t details;
        zip_error_init_with_code (&details, error);
        const juce::String why = "it cannot be created (" + juce::String (zip_error_strerror (&details)) + ")";
        zip_error_fini (&details);
        return why;
    }

    for (const auto& file : listing.files)
    {
        if (! addStoredEntry (zip, file))
        {
            // The error text belongs to the archive and has to be copied before zip_discard frees
            // it.
            const auto why = zipError (zip);
            zip_discard (zip);
            return why;
        }
    }

    if (zip_close (zip) == 0)
        return {};

    // A failed zip_close leaves the archive open, so it still has to be discarded. An empty return
    // means success to exportFolder.
    const auto why = zipError (zip);
    zip_discard (zip);
    return why;
}

// Other files are exported too but not counted in the message.
int presetsAmong (const std::vector<FileToExport>& files)
{
    int count = 0;

    for (const auto& file : files)
        count += ArchiveEntryName::isPresetName (file.relativePath) ? 1 : 0;

    return count;
}

// Compares device and inode, so the same file is recognised through a link or another spelling of
// its path. A destination that does not exist yet fails stat and counts as different.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat first {}, second {};
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace

PresetArchive::Outcome PresetArchive::exportFolder (const juce::File& folder, const juce::File& destination)
{
    const auto root = folder.getFullPathName().toStdString();
    char* real = ::realpath (root.c_str(), nullptr);
    // Link targets are compared in resolved form, so the root has to be resolved too: if "/p" is a
    // link to "/data/p", files in it resolve to paths below "/data/p".
    const std::string realRoot = real != nullptr ? real : root;
    std::free (real);

    Listing listing;
    // The listing is finished before the destination is opened, so the archive being written
    // cannot list itself.
    listFolder (root, {}, realRoot, listing);
    const auto name = destination.getFileName();

    if (listing.overLimits)
        return { false, name + " not exported: the folder holds more than " + juce::String (maximumEntries)
                            + " files or " + juce::String (maximumTotalSize >> 20) + " MiB" };

    const auto why = writeArchive (listing, destination);

    if (why.isNotEmpty())
        return { false, name + " not exported: " + why };

    return { true, "Exported " + ArchiveEntryName::presetCount (presetsAmong (listing.files)) + " to " + name
                       + listing.skipped.describe() };
}

PresetArchive::Outcome PresetArchive::exportPreset (const juce::File& preset, const juce::File& destination)
{
    const auto name = preset.getFileName();

    if (isSameFile (preset, destination))
        return { false, name + " is already in that folder: nothing exported" };

    FileToExport file;

    // Links are followed here, as the user picked this one file. It is wholly in memory before the
    // destination is replaced.
    if (! readRegularFile (preset.getFullPathName().toStdString(), true, file))
        return { false, name + " not exported: it is gone, unreadable, not a file or over 1 MiB" };

    juce::String why;
    const auto folder = FolderHandle::open (destination.getParentDirectory(), why);

    if (! folder.isOpen() || ! folder.replaceFile (destination.getFileName().toStdString(), file.bytes.data(),
                                                    file.bytes.size(), why))
        return { false, name + " not exported: the copy in " + destination.getParentDirectory().getFileName() + " " + why };

    return { true, "Exported " + name + " to " + destination.getParentDirectory().getFileName() };
}
