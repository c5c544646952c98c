#include "core/WriteBesideThenRename.h"

#include <cstdio>

namespace
{
// The longest file name the file systems here take.
constexpr size_t maximumNameBytes = 255;

// As many leading characters of `text` as fit in `maximumBytes` of UTF-8, cut between characters.
juce::String leadingCharactersWithin (const juce::String& text, size_t maximumBytes)
{
    const auto start = text.getCharPointer();
    auto end = start;

    while (! end.isEmpty())
    {
        auto next = end;
        ++next;

        if ((size_t) (next.getAddress() - start.getAddress()) > maximumBytes)
            break;

        end = next;
    }

    return juce::String (start, end);
}

// Hidden and marked as unfinished, with as much of the target's name as fits beside the marks.
juce::File temporarySiblingOf (const juce::File& target)
{
    const auto marks = "." + juce::String::toHexString (juce::Random().nextInt64()) + ".part";
    const auto room = maximumNameBytes - 1 - marks.getNumBytesAsUTF8();
    return target.getSiblingFile ("." + leadingCharactersWithin (target.getFileName(), room) + marks);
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
