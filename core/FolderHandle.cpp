/*
 * Does POSIX file work relative to one open folder descriptor, which each handle owns alone and
 * closes when destroyed; -1 stands for a handle that is not open. Replacing a file runs through
 * isReplaceable, writeStaging and renameat in that order, while removing a folder recurses through
 * childNames with a new handle per level. Failed system calls come back as false, a handle that is
 * not open or an empty list, in some methods with a reason built from errno.
 */
#include "core/FolderHandle.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// Call it right after the failed call, before another one can overwrite errno.
juce::String systemReason()
{
    return std::strerror (errno);
}

// Short and fixed in length, so that it fits beside any name the file system takes.
std::string stagingName()
{
    // A negative number also gives 16 hex digits, so the name has 10 + 16 + 5 = 31 characters.
    return ".zarvelin-" + juce::String::toHexString (juce::Random().nextInt64()).paddedLeft ('0', 16).toStdString()
           + ".part";
}

// One write may take fewer bytes than asked: if the first of 10 bytes' writes takes 4, the next
// starts at offset 4 with 6 left. A size of 0 succeeds without writing.
bool writeAll (int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    size_t done = 0;

    while (done < size)
    {
        const auto n = ::write (fd, bytes + done, size - done);

        // A signal arrived before anything was written, so the same range is tried again.
        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return false;

        done += (size_t) n;
    }

    return true;
}
} // namespace

FolderHandle::~FolderHandle()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

// The source is left at -1, so that only one of the two destructors closes the descriptor.
FolderHandle::FolderHandle (FolderHandle&& other) noexcept
    : descriptor (std::exchange (other.descriptor, -1))
{
}

FolderHandle& FolderHandle::operator= (FolderHandle&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other)
    {
        if (descriptor >= 0)
            ::close (descriptor);

        descriptor = std::exchange (other.descriptor, -1);
    }

    return *this;
}

FolderHandle FolderHandle::open (const juce::File& folder, juce::String& why)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd < 0)
        why = "cannot be opened (" + systemReason() + ")";

    return FolderHandle (fd);
}

FolderHandle FolderHandle::duplicate() const
{
    // On a handle that is not open fcntl fails with -1, so the copy is not open either.
    return FolderHandle (::fcntl (descriptor, F_DUPFD_CLOEXEC, 0));
}

FolderHandle FolderHandle::openChildFolder (const std::string& name, juce::String& why) const
{
    // EEXIST says only that the name is taken, by whatever kind of entry; the openat below accepts
    // it only if it is a folder.
    if (::mkdirat (descriptor, name.c_str(), 0755) != 0 && errno != EEXIST)
    {
        why = "cannot be created (" + systemReason() + ")";
        return {};
    }

    const int fd = ::openat (descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

    if (fd < 0)
    {
        // Saved first, because the fstatat below may change errno.
        const auto reason = systemReason();
        struct stat info {};
        const bool isLink = ::fstatat (descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK (info.st_mode);
        why = isLink ? juce::String ("is a link") : "cannot be opened (" + reason + ")";
    }

    return FolderHandle (fd);
}

std::vector<std::string> FolderHandle::childNames() const
{
    std::vector<std::string> names;

    // A descriptor of its own, so that every listing starts at the first entry.
    const int fd = ::openat (descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = fd >= 0 ? ::fdopendir (fd) : nullptr;

    if (folder == nullptr)
    {
        // fdopendir takes over the descriptor only when it succeeds, and closedir then closes it;
        // after a failure it still has to be closed here.
        if (fd >= 0)
            ::close (fd);

        return names;
    }

    while (const auto* entry = ::readdir (folder))
    {
        const std::string name (entry->d_name);

        if (name != "." && name != "..")
            names.push_back (name);
    }

    ::closedir (folder);
    return names;
}

bool FolderHandle::removeChild (const std::string& name) const
{
    struct stat info {};

    // The system reports ENOENT for an empty name, which the next test would take for an entry
    // already gone.
    if (name.empty())
        return false;

    if (::fstatat (descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;

    if (! S_ISDIR (info.st_mode))
        return ::unlinkat (descriptor, name.c_str(), 0) == 0;

    const FolderHandle folder (::openat (descriptor, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    bool emptied = folder.isOpen();

    // The recursive call stands before "&& emptied", so one child that cannot be removed does not
    // stop the attempts on the others.
    if (emptied)
        for (const auto& child : folder.childNames())
            emptied = folder.removeChild (child) && emptied;

    return emptied && ::unlinkat (descriptor, name.c_str(), AT_REMOVEDIR) == 0;
}

// Judges the entry itself, not a link's target, so even a link to a regular file is refused. A
// missing name is replaceable.
bool FolderHandle::isReplaceable (const std::string& name, juce::String& why) const
{
    struct stat info {};

    if (::fstatat (descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno == ENOENT)
            return true;

        why = "cannot be checked (" + systemReason() + ")";
        return false;
    }

    if (S_ISREG (info.st_mode))
        return true;

    why = S_ISLNK (info.st_mode) ? "is a link" : S_ISDIR (info.st_mode) ? "is a folder" : "is not a regular file";
    return false;
}

bool FolderHandle::writeStaging (const std::string& staging, const void* data, size_t size, juce::String& why) const
{
    // O_EXCL makes the call fail when the name is taken, so existing bytes are never overwritten
    // here.
    const int fd = ::openat (descriptor, staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);

    if (fd < 0)
    {
        why = "cannot be written (" + systemReason() + ")";
        return false;
    }

    const bool written = writeAll (fd, data, size);

    if (! written)
        why = "cannot be written (" + systemReason() + ")";

    // Closing can report a write error that came late. After a failed write the earlier reason is
    // kept.
    if (::close (fd) != 0 && written)
    {
        why = "cannot be written (" + systemReason() + ")";
        return false;
    }

    return written;
}

bool FolderHandle::replaceFile (const std::string& name, const void* data, size_t size, juce::String& why) const
{
    if (! isReplaceable (name, why))
        return false;

    const auto staging = stagingName();

    if (! writeStaging (staging, data, size, why))
    {
        ::unlinkat (descriptor, staging.c_str(), 0);
        return false;
    }

    // Both names lie in the same folder, so the rename never crosses file systems and swaps the
    // entry in one step.
    if (::renameat (descriptor, staging.c_str(), descriptor, name.c_str()) != 0)
    {
        why = "cannot be replaced (" + systemReason() + ")";
        ::unlinkat (descriptor, staging.c_str(), 0);
        return false;
    }

    return true;
}
