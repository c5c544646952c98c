#include "core/UntrustedText.h"

#include <cstdint>
#include <cstring>
#include <string_view>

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
    for (size_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != '<')
            continue;

        const char next = text[i + 1];
        if (next == '?' && elementBegun)
            return true;
        if (startsWith (text + i, length - i, "<!DOCTYPE"))
            return true;
        if (next != '?' && next != '!')
            elementBegun = true;
    }
    return false;
}
// The parser copies comments and CDATA sections as they are; everywhere else it reads a "&" as
// the start of a reference.
struct LiteralSection
{
    std::string_view opening, closing;
};

constexpr LiteralSection literalSections[] { { "<!--", "-->" }, { "<![CDATA[", "]]>" } };
constexpr size_t neverClosed = std::string_view::npos;

// The length of the comment or CDATA section at the start of `text`, its closing included: 0 when
// none starts there, neverClosed when it runs to the end.
size_t literalSectionLength (std::string_view text)
{
    for (const auto& section : literalSections)
    {
        if (text.substr (0, section.opening.size()) != section.opening)
            continue;

        const auto closing = text.find (section.closing, section.opening.size());
        return closing == std::string_view::npos ? neverClosed : closing + section.closing.size();
    }
    return 0;
}

int digitValue (char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A code point that a string can hold as UTF-8.
bool isStorableCodePoint (uint64_t codePoint)
{
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    return codePoint > 0 && codePoint <= 0x10ffff && ! surrogate;
}

// "#" and decimal digits, or "#x" and hex digits, then ";", with no more digits than the parser
// reads (12 decimal, 8 hex). The parser steps past the end of a text that stops after "&#x".
bool isCharacterReference (std::string_view reference)
{
    const bool hex = reference.substr (0, 2) == "#x";
    const size_t maximumDigits = hex ? 8 : 12;
    uint64_t codePoint = 0;
    size_t digits = 0;

    for (size_t i = hex ? 2 : 1; i < reference.size(); ++i)
    {
        if (reference[i] == ';')
            return digits > 0 && isStorableCodePoint (codePoint);

        const int value = digitValue (reference[i], hex);
        if (value < 0 || ++digits > maximumDigits)
            return false;
        codePoint = codePoint * (hex ? 16 : 10) + (uint64_t) value;
    }
    return false;
}

// What follows a "&": one of XML's five predefined entities or a character reference.
bool isWholeReference (std::string_view reference)
{
    for (const std::string_view entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (reference.substr (0, entity.size()) == entity)
            return true;

    return reference.substr (0, 1) == "#" && isCharacterReference (reference);
}

// Quotes delimit values only inside a tag; a comment or CDATA section there is text of the value.
bool hasIncompleteReference (std::string_view text)
{
    bool inTag = false;
    char quote = 0;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];

        if (quote == 0)
        {
            const auto section = literalSectionLength (text.substr (i));
            if (section == neverClosed)
                return true;
            if (section > 0)
            {
                i += section - 1;
                continue;
            }
        }

        if (c == '&' && ! isWholeReference (text.substr (i + 1)))
            return true;

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '<' || c == '>')
            inTag = c == '<';
        else if (inTag && (c == '"' || c == '\''))
            quote = c;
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
    const size_t length = lengthUpToZero (bytes, numBytes);
    return isStrictUtf8 (bytes, numBytes) && ! hasUnparsableConstruct (bytes, length)
           && ! hasIncompleteReference (std::string_view (bytes, length));
}
