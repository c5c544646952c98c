#include "core/PresetFileText.h"

#include "core/UntrustedText.h"

#include <cstring>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
#if ! JUCE_WINDOWS
// Opened without blocking (a FIFO would wait for a writer) and checked on the open descriptor,
// so that the file cannot be swapped between the check and the read.
bool readRegularFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    struct stat info {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode)
              && info.st_size <= PresetFileText::maximumPresetFileSize;

    if (ok)
    {
        bytes.setSize ((size_t) info.st_size);
        size_t done = 0;

        while (ok && done < bytes.getSize())
        {
            const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + done, bytes.getSize() - done);
            ok = n > 0;
            done += ok ? (size_t) n : 0;
        }
    }

    ::close (fd);
    return ok;
}
#else
bool readRegularFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    if (! file.existsAsFile() || file.getSize() > PresetFileText::maximumPresetFileSize)
        return false;

    return file.loadFileAsData (bytes) && (juce::int64) bytes.getSize() <= PresetFileText::maximumPresetFileSize;
}
#endif

// Only the outer element is parsed: a preset is all attributes. The bytes are counted up to the
// terminator: the framework's own count of a String's bytes stops early at a stray byte.
std::unique_ptr<juce::XmlElement> parseOuterElement (const juce::String& text)
{
    const char* bytes = text.toRawUTF8();

    if (! UntrustedText::isSafeToParseAsXml (bytes, std::strlen (bytes)))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement (true);
}
} // namespace

bool PresetFileText::read (const juce::File& file, juce::String& text)
{
    juce::MemoryBlock bytes;

    if (! readRegularFile (file, bytes))
        return false;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getSize();

    if (! UntrustedText::isStrictUtf8 (data, (size_t) size))
        return false;

    text = juce::String::fromUTF8 (data, size);
    return true;
}

std::unique_ptr<juce::XmlElement> PresetFileText::parseRootElement (const juce::String& text)
{
    return parseOuterElement (text);
}

std::unique_ptr<juce::XmlElement> PresetFileText::parseRootElement (const juce::File& file)
{
    juce::String text;

    if (! read (file, text))
        return nullptr;

    return parseOuterElement (text);
}
