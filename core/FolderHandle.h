#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// A folder opened once and then worked in by name: every child is reached from this folder's
// descriptor and never through a link, so a link planted in the tree cannot redirect a write or
// a replacement to somewhere else. Failures give a short reason ("is a link", "No space left on
// device") for the caller's message.
class FolderHandle
{
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle (FolderHandle&& other) noexcept;
    FolderHandle& operator= (FolderHandle&& other) noexcept;

    // The folder itself, which may be reached through links (the user's own preset folder may be).
    static FolderHandle open (const juce::File& folder, juce::String& why);

    bool isOpen() const { return descriptor >= 0; }

    // Another handle on the same folder.
    FolderHandle duplicate() const;

    // The child folder called name, created when missing; not opened when it is a link or a file.
    FolderHandle openChildFolder (const std::string& name, juce::String& why) const;

    // The names of all entries but "." and "..", byte for byte as the file system holds them (not
    // necessarily UTF-8), in its own order. Empty when the folder cannot be read.
    std::vector<std::string> childNames() const;

    // Removes the entry called name, a folder with everything in it, depth first. A link is
    // removed, never followed. True when nothing of it is left, also when it was never there.
    bool removeChild (const std::string& name) const;

    // Writes the bytes to a new hidden file in this folder and renames it over name once all of
    // them are written, so name holds either its old bytes or all the new ones. Refuses when name
    // is anything but a regular file (a link, a folder, a FIFO).
    bool replaceFile (const std::string& name, const void* data, size_t size, juce::String& why) const;

private:
    explicit FolderHandle (int fd) : descriptor (fd) {}
    bool isReplaceable (const std::string& name, juce::String& why) const;
    bool writeStaging (const std::string& staging, const void* data, size_t size, juce::String& why) const;

    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (FolderHandle)
};
