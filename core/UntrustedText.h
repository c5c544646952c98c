#pragma once

#include <cstddef>

// Checks on bytes from outside (a host state, a preset file, the clipboard, the environment) before
// they become a String or reach the framework's XML parser. Both checks end at the first zero byte,
// where the framework stops reading.
namespace UntrustedText
{
// Well-formed UTF-8: no truncated or overlong sequence, no surrogate, nothing above U+10FFFF.
// The framework's own check lets overlong forms through, and its string iteration steps past the
// end of a truncated sequence.
bool isStrictUtf8 (const char* bytes, size_t numBytes);

// Strict UTF-8 without the two constructs the framework's parser cannot survive:
// - a processing instruction ("<?") after the first element has begun. Inside an element the
//   parser skips it while looking for a child, finds text, steps back to the "<?" to read that
//   text, sees a "<" and stops: the same place again, for ever;
// - a document type declaration: an entity defined through itself makes the parser recurse until
//   the stack overflows.
// A document's leading "<?xml ... ?>" header and comments stay allowed.
bool isSafeToParseAsXml (const char* bytes, size_t numBytes);
} // namespace UntrustedText
