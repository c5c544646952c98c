/*
 * Checks raw bytes in two stages, first as UTF-8 and then for markup that must not reach the XML
 * parser. Both stages work on the same stretch, cut at the first zero byte or at numBytes. The
 * UTF-8 pass advances by the length each sequence reports, with 0 meaning malformed, and the
 * markup scan runs only on text that passed it.
 */
#include "core/UntrustedText.h"

#include <cstdint>
#include <cstring>

namespace
{
size_t lengthUpToZero (const char* bytes, size_t numBytes)
{
    // An empty block may have no storage at all.
    if (numBytes == 0)
        return 0;
    const void* zero = std::memchr (bytes, 0, numBytes);
    return zero == nullptr ? numBytes : (size_t) (static_cast<const char*> (zero) - bytes);
}

bool isContinuation (uint8_t byte)
{
    return (byte & 0xc0) == 0x80;
}

// The length of the sequence that starts at bytes[0], or 0 when it is not well-formed.
size_t sequenceLength (const uint8_t* bytes, size_t available)
{
    const uint8_t lead = bytes[0];
    if (lead < 0x80)
        return 1;

    size_t length = 0;
    uint32_t codePoint = 0, smallest = 0;
    // The high bits of the lead byte give the length and its low bits begin the code point;
    // smallest is the lowest code point that needs that length. A stray continuation byte matches
    // no pattern and is refused.
    if ((lead & 0xe0) == 0xc0)      { length = 2; codePoint = lead & 0x1fu; smallest = 0x80; }
    else if ((lead & 0xf0) == 0xe0) { length = 3; codePoint = lead & 0x0fu; smallest = 0x800; }
    else if ((lead & 0xf8) == 0xf0) { length = 4; codePoint = lead & 0x07u; smallest = 0x10000; }
    else                            return 0;

    // Has to precede the loop below, which would otherwise read past the end of a truncated
    // sequence.
    if (length > available)
        return 0;

    for (size_t i = 1; i < length; ++i)
    {
        if (! isContinuation (bytes[i]))
            return 0;
        codePoint = (codePoint << 6) | (bytes[i] & 0x3fu);
    }

    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    // The bytes C0 AF decode to 0x2f, below the 0x80 that two bytes require, so they are refused
    // as overlong.
    return codePoint < smallest || surrogate || codePoint > 0x10ffff ? 0 : length;
}

bool startsWith (const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen (prefix);
    return length >= prefixLength && std::memcmp (text, prefix, prefixLength) == 0;
}

bool hasUnparsableConstruct (const char* text, size_t length)
{
    bool elementBegun = false;
    // Written as i + 1 < length so that a length of 0 does not wrap around and text[i + 1] stays
    // in range.
    for (size_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != '<')
            continue;

        const char next = text[i + 1];
        if (next == '?' && elementBegun)
            return true;
        // This is a byte match without parsing, so the same characters inside a comment also
        // count.
        if (startsWith (text + i, length - i, "<!DOCTYPE"))
            return true;
        if (next != '?' && next != '!')
            elementBegun = true;
    }
    return false;
}
} // namespace

bool UntrustedText::isStrictUtf8 (const char* bytes, size_t numBytes)
{
    const auto* text = reinterpret_cast<const uint8_t*> (bytes);
    const size_t length = lengthUpToZero (bytes, numBytes);

    for (size_t i = 0; i < length;)
    {
        const size_t sequence = sequenceLength (text + i, length - i);
        if (sequence == 0)
            return false;
        i += sequence;
    }
    return true;
}

bool UntrustedText::isSafeToParseAsXml (const char* bytes, size_t numBytes)
{
    return isStrictUtf8 (bytes, numBytes) && ! hasUnparsableConstruct (bytes, lengthUpToZero (bytes, numBytes));
}
