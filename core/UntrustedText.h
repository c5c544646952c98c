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

// Strict UTF-8 without the constructs the framework's parser cannot survive:
// - a processing instruction ("<?") after the first element has begun. Inside an element the
//   parser skips it while looking for a child, finds text, steps back to the "<?" to read that
//   text, sees a "<" and stops: the same place again, for ever;
// - a document type declaration: an entity defined through itself makes the parser recurse until
//   the stack overflows;
// - a "&" outside comments and CDATA that does not start a whole reference: "&amp;", "&lt;",
//   "&gt;", "&quot;", "&apos;", or "&#" decimal or "&#x" hex digits naming a code point (not zero,
//   not a surrogate, at most U+10FFFF), each ending in ";". On a text that ends after "&#x" the
//   parser reads past the end; a comment or CDATA section that is never closed is refused too.
// A document's leading "<?xml ... ?>" header and comments stay allowed.
bool isSafeToParseAsXml (const char* bytes, size_t numBytes);
} // namespace UntrustedText
