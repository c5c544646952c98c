/*
 * Replaces a file by writing a temporary sibling, checking it and renaming it over the target. The
 * steps are chained so that the first failure skips the rest, and the rename comes last because it
 * is the only step that touches the target.
 */
#include "core/WriteBesideThenRename.h"

#include <cstdio>

namespace
{
juce::File temporarySiblingOf (const juce::File& target)
{
    // A sibling lies in the same folder as the target, where a rename needs no copy between
    // volumes. The random part keeps simultaneous writers out of each other's file.
    juce::Random random;
    return target.getSiblingFile ("." + target.getFileName() + "."
                                  + juce::String::toHexString (random.nextInt64()) + ".part");
}

bool writeStreamTo (juce::InputStream& source, juce::int64 size, const juce::File& destination)
{
    {
        // The enclosing block closes the stream before the size is read and before the file is
        // renamed.
        juce::FileOutputStream out (destination);

        if (! out.openedOk())
            return false;

        out.writeFromInputStream (source, -1);
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return destination.getSize() == size;
}

// A rename replaces the target in one step.
bool moveIntoPlace (const juce::File& temporary, const juce::File& target)
{
   #if JUCE_WINDOWS
    return temporary.replaceFileIn (target);
   #else
    // POSIX rename replaces an existing target, which the Windows version of this function refuses
    // to do.
    return std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
   #endif
}
} // namespace

bool writeBesideThenRename (const juce::File& target, juce::InputStream& source, juce::int64 size,
                            const std::function<bool (const juce::File&)>& beforeRename)
{
    const auto temporary = temporarySiblingOf (target);

    const bool written = writeStreamTo (source, size, temporary)
                          && (beforeRename == nullptr || beforeRename (temporary))
                          && moveIntoPlace (temporary, target);

    if (! written)
        temporary.deleteFile();

    return written;
}
