/*
 * Unpacks a zip archive of presets into a folder named after the archive. unpackInto checks that
 * name, opens the archive and reads its directory into a list of EntryInfo held against the
 * limits, before the target folder is opened. unpackEntry then takes the entries in order: it
 * checks name and flags, inflates the bytes into memory, parses preset text, and last opens the
 * parent folders and puts the file in place. Failures travel up as false or a closed handle with
 * the reason in the shared why string, which unpackInto wraps into its one-line message.
 */
#include "editor/browser/PresetArchive.h"

#include "core/UntrustedText.h"
#include "editor/browser/ArchiveEntryName.h"
#include "core/FolderHandle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace
{
struct ZipCloser
{
    // Closes the archive without writing to it, and with it the descriptor that zip_fdopen took
    // over.
    void operator() (zip_t* zip) const { zip_discard (zip); }
};

using OpenArchive = std::unique_ptr<zip_t, ZipCloser>;

// One entry of the archive, as its central directory describes it.
struct EntryInfo
{
    // The raw bytes of the name, unconverted, so that the name checks see what the archive holds.
    std::string name;
    // The inflated size the directory claims; inflateEntry holds the data against it.
    zip_uint64_t size = 0;
    bool isLink = false;
    bool isEncrypted = false;
};

juce::String archiveError (zip_t* zip)
{
    return zip_error_strerror (zip_get_error (zip));
}

// Opened without blocking (a FIFO would wait for a writer) and read only when it is a regular
// file, checked on the open descriptor.
OpenArchive openRegularArchive (const juce::File& archive, juce::String& why)
{
    const int fd = ::open (archive.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
    {
        why = "it cannot be opened (" + juce::String (std::strerror (errno)) + ")";
        return {};
    }

    struct stat info {};

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        why = "it is not a regular file";
        return {};
    }

    int error = 0;
    // On success libzip owns fd and closes it with the archive; on failure fd is still ours, hence
    // the close below. ZIP_CHECKCONS makes the opening fail when the archive's headers contradict
    // one another.
    zip_t* zip = zip_fdopen (fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);

    if (zip == nullptr)
    {
        ::close (fd);
        zip_error_t details;
        zip_error_init_with_code (&details, error);
        // The text is copied into why before zip_error_fini frees what details holds.
        why = "it is not a readable zip archive (" + juce::String (zip_error_strerror (&details)) + ")";
        zip_error_fini (&details);
    }

    return OpenArchive (zip);
}

bool describeEntry (zip_t* zip, zip_uint64_t index, EntryInfo& entry)
{
    zip_stat_t stat;
    zip_stat_init (&stat);
    const char* name = zip_get_name (zip, index, ZIP_FL_ENC_RAW);

    // An entry without a stated size counts as damage, since the limits and the length check in
    // inflateEntry both rest on that size.
    if (name == nullptr || zip_stat_index (zip, index, ZIP_FL_ENC_RAW, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return false;

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes (zip, index, 0, &system, &attributes);

    entry.name = name;
    entry.size = stat.size;
    // Archives made on Unix keep the file mode in the upper 16 bits of the attributes; for other
    // systems those bits are not read as a mode.
    entry.isLink = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
    entry.isEncrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    return true;
}

// The whole directory read and held against the limits before anything is written.
bool describeAll (zip_t* zip, std::vector<EntryInfo>& entries, juce::String& why)
{
    const auto count = zip_get_num_entries (zip, 0);

    if (count < 0)
    {
        why = "its directory is damaged (" + archiveError (zip) + ")";
        return false;
    }

    if (count > PresetArchive::maximumEntries)
    {
        why = "it holds more than " + juce::String (PresetArchive::maximumEntries) + " entries";
        return false;
    }

    zip_uint64_t total = 0;
    entries.resize ((size_t) count);

    for (zip_uint64_t i = 0; i < (zip_uint64_t) count; ++i)
    {
        if (! describeEntry (zip, i, entries[i]))
        {
            why = "its directory is damaged (" + archiveError (zip) + ")";
            return false;
        }

        // Clamping keeps the sum from wrapping around: a claimed size of 2^64 - 1 counts as
        // 268435457, one byte over the 256 MiB limit, and is refused at once. As total is within
        // the limit before each addition, it stays far below the range of the type.
        total += std::min (entries[i].size, (zip_uint64_t) PresetArchive::maximumTotalSize + 1);

        if (total > (zip_uint64_t) PresetArchive::maximumTotalSize)
        {
            why = "it unpacks to more than " + juce::String (PresetArchive::maximumTotalSize >> 20) + " MiB";
            return false;
        }
    }

    return true;
}

// Inflated to its end, where libzip checks the size and the CRC; one byte more is asked for
// than the entry claims, so that an entry longer than its claim shows.
bool inflateEntry (zip_t* zip, zip_uint64_t index, const EntryInfo& entry, std::vector<char>& bytes, juce::String& why)
{
    zip_file_t* file = zip_fopen_index (zip, index, 0);

    if (file == nullptr)
    {
        why = "it cannot be read (" + archiveError (zip) + ")";
        return false;
    }

    // checkEntry has already held the size to maximumEntrySize, which bounds this allocation. For
    // a claim of 10 bytes the buffer has 11: after 10 bytes one more is asked for, and a read of 0
    // ends the entry well, while an eleventh byte fails it.
    bytes.resize ((size_t) entry.size + 1);
    size_t done = 0;
    bool ok = true;

    for (;;)
    {
        const auto n = zip_fread (file, bytes.data() + done, bytes.size() - done);

        if (n < 0)
            why = "its data is damaged (" + juce::String (zip_file_strerror (file)) + ")";
        else if (n > 0 && done + (size_t) n > entry.size)
            why = "it is longer than the archive says";

        if (n <= 0 || done + (size_t) n > entry.size)
        {
            // Zero is the end of the data; a negative count is an error, and a positive one gets
            // here when the entry overran its claim.
            ok = n == 0;
            break;
        }

        done += (size_t) n;
    }

    zip_fclose (file);
    bytes.resize (done);

    if (ok && done != entry.size)
    {
        why = "it is shorter than the archive says";
        ok = false;
    }

    return ok;
}

// The strict UTF-8 check comes before the conversion to a String. The size fits an int because
// checkEntry has limited it.
bool isPresetText (const std::vector<char>& bytes, const juce::String& presetTag)
{
    if (! UntrustedText::isStrictUtf8 (bytes.data(), bytes.size()))
        return false;

    const auto root = PresetFileText::parseRootElement (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
    return root != nullptr && root->getTagName().equalsIgnoreCase (presetTag);
}

// The checks an entry passes before anything of it is written.
bool checkEntry (const EntryInfo& entry, std::vector<std::string>& components, juce::String& why)
{
    if (! ArchiveEntryName::split (entry.name, components, why))
        return false;

    if (entry.isLink)
        why = "it is a link";
    else if (entry.isEncrypted)
        why = "it is encrypted";
    else if (entry.size > (zip_uint64_t) PresetArchive::maximumEntrySize)
        why = "it is larger than 1 MiB";
    else
        return true;

    return false;
}

// The folder that holds the entry's file, every step opened without following a link.
FolderHandle openParentFolders (const FolderHandle& root, const std::vector<std::string>& folders, juce::String& why)
{
    // A duplicate, so that stepping down replaces this handle and root stays open for the next
    // entries. Without folders the result is root's own folder.
    auto folder = root.duplicate();

    for (const auto& name : folders)
    {
        folder = folder.openChildFolder (name, why);

        if (! folder.isOpen())
        {
            why = "its folder \"" + ArchiveEntryName::printable (name) + "\" " + why;
            break;
        }
    }

    return folder;
}

// Unpacks one entry below root; false with the reason when it fails. A folder entry only makes
// its folders.
bool unpackEntry (zip_t* zip, zip_uint64_t index, const EntryInfo& entry, const FolderHandle& root,
                  const juce::String& presetTag, juce::String& why)
{
    auto name = entry.name;
    // A trailing separator marks a folder entry. It is cut off before the name is split, so that
    // "Bass/" is checked as "Bass".
    const bool isFolderEntry = ! name.empty() && (name.back() == '/' || name.back() == '\\');

    if (isFolderEntry)
        name.pop_back();

    std::vector<std::string> components;

    if (! checkEntry ({ name, entry.size, entry.isLink, entry.isEncrypted }, components, why))
        return false;

    if (isFolderEntry)
        return openParentFolders (root, components, why).isOpen();

    std::vector<char> bytes;

    if (! inflateEntry (zip, index, entry, bytes, why))
        return false;

    // Checked while the bytes are still in memory: a preset that fails here has made no folders
    // and replaced no file. Files with other names are unpacked without this check.
    if (ArchiveEntryName::isPresetName (name) && ! isPresetText (bytes, presetTag))
    {
        why = "it is not a preset that can be read";
        return false;
    }

    // "Bass/Deep.vnpreset" leaves "Bass" in components as the folder to open and "Deep.vnpreset"
    // as the file to replace in it.
    const auto leaf = components.back();
    components.pop_back();
    const auto folder = openParentFolders (root, components, why);

    if (! folder.isOpen())
        return false;

    if (! folder.replaceFile (leaf, bytes.data(), bytes.size(), why))
    {
        why = "it " + why;
        return false;
    }

    return true;
}

// For failures before the first entry is unpacked; later ones get a message that also tells how
// many presets are in place.
PresetArchive::Outcome refusal (const juce::File& archive, const juce::String& why)
{
    return { false, archive.getFileName() + " not imported: " + why };
}
} // namespace

PresetArchive::Outcome PresetArchive::unpackInto (const juce::File& archive, const juce::File& targetFolder,
                                                  const juce::String& presetTag)
{
    const auto folderName = archive.getFileNameWithoutExtension().toStdString();

    // The archive's own file name becomes a folder name, so it has to pass name checks as the
    // entries do.
    if (ArchiveEntryName::isHiddenOrClimbing (folderName) || ! ArchiveEntryName::isClean (folderName)
        || folderName.find ('/') != std::string::npos)
        return refusal (archive, "its name would make a hidden or climbing folder");

    juce::String why;
    const auto zip = openRegularArchive (archive, why);
    std::vector<EntryInfo> entries;

    // Comes before the target is opened, so that an archive over the limits or with a damaged
    // directory leaves no folder behind.
    if (zip == nullptr || ! describeAll (zip.get(), entries, why))
        return refusal (archive, why);

    const auto target = FolderHandle::open (targetFolder, why);
    const auto root = target.isOpen() ? target.openChildFolder (folderName, why) : FolderHandle();

    if (! root.isOpen())
        return refusal (archive, "the folder " + juce::String (folderName) + " " + why);

    int presets = 0;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // The place in entries is also the entry's index in the archive. Entries unpacked before
        // the failing one stay on disk.
        if (! unpackEntry (zip.get(), i, entries[i], root, presetTag, why))
            return { false, archive.getFileName() + " stopped at \"" + ArchiveEntryName::printable (entries[i].name)
                                + "\": " + why + "; " + ArchiveEntryName::presetCount (presets) + " imported" };

        // Counted after the entry is in place, so the number in a failure message leaves out the
        // entry that failed.
        presets += ArchiveEntryName::isPresetName (entries[i].name) ? 1 : 0;
    }

    return { true, "Imported " + ArchiveEntryName::presetCount (presets) + " into " + juce::String (folderName) };
}
