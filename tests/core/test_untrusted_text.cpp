/*
 * Runs a list of byte strings through two checks, one for strict UTF-8 and one for whether the
 * text may go to an XML parser, and compares both answers with the expected pair. Each list entry
 * becomes a separately named test. A further test passes shortened lengths to show that the given
 * size bounds the reading.
 */
#include "core/UntrustedText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{
struct Case
{
    const char* name;
    std::string bytes;
    bool strictUtf8;
    // Needs more than valid UTF-8: in the cases below, CDATA, a document type, or an instruction
    // inside or after the element also makes this false. Text that fails the UTF-8 check is
    // expected to fail here too.
    bool safeToParse;
};

// The rejected multi-byte forms sit next to accepted ones, so a change to the ranges shows up at
// the limits: U+10FFFF passes and the next code point fails. The last entry gives its length of 14
// explicitly, since a std::string built from the literal alone would stop at the zero byte and
// lose the bytes the case is about.
const Case cases[] {
    { "plain preset", "<Zarvi3PresetFile presetName=\"A\" 0=\"0.5\"/>", true, true },
    { "header, comment and children", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><Root><0>1</0></Root>", true, true },
    { "instructions and comments before the element", "<?xml version=\"1.0\"?><?other?><!-- c --><Root/>", true, true },
    { "two, three and four byte sequences", "<R n=\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB8 \xF4\x8F\xBF\xBF\"/>", true, true },
    { "CDATA", "<Root><![CDATA[ <?x?> ]]></Root>", true, false },
    { "instruction inside the element", "<Root><?x?>1</Root>", true, false },
    { "instruction after the element", "<Root/><?x?>", true, false },
    { "document type", "<!DOCTYPE Root [<!ENTITY e \"1\">]><Root>&e;</Root>", true, false },
    { "truncated two byte sequence at the end", "<R n=\"\xC3", false, false },
    { "truncated four byte sequence", "<R n=\"\xF0\x9F\x8E\"/>", false, false },
    { "lone continuation byte", "<R n=\"\x80\"/>", false, false },
    { "overlong zero", "<R n=\"\xC0\x80\"/>", false, false },
    { "overlong letter", "<R n=\"\xC1\x81\"/>", false, false },
    { "overlong three byte form", "<R n=\"\xE0\x80\xAF\"/>", false, false },
    { "surrogate", "<R n=\"\xED\xA0\x80\"/>", false, false },
    { "above U+10FFFF", "<R n=\"\xF4\x90\x80\x80\"/>", false, false },
    { "five byte lead", "<R n=\"\xF8\x88\x80\x80\x80\"/>", false, false },
    { "bytes after a zero are not read", std::string ("<Root/>\0\xFF<?x?>", 14), true, true },
};

class UntrustedTextCases : public ::testing::TestWithParam<Case>
{
};

TEST_P (UntrustedTextCases, StrictUtf8AndParserSafety)
{
    const auto& c = GetParam();
    EXPECT_EQ (UntrustedText::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.strictUtf8);
    EXPECT_EQ (UntrustedText::isSafeToParseAsXml (c.bytes.data(), c.bytes.size()), c.safeToParse);
}

INSTANTIATE_TEST_SUITE_P (Texts, UntrustedTextCases, ::testing::ValuesIn (cases),
                          [] (const auto& info)
                          {
                              auto name = std::string (info.param.name);
                              // Test names may hold only letters, digits and underscores, and must
                              // stay distinct after this replacement. The cast matters because
                              // isalnum is undefined for negative char values.
                              for (auto& c : name)
                                  if (! std::isalnum ((unsigned char) c))
                                      c = '_';
                              return name;
                          });

// The checked length ends the text even without a zero byte: a sequence cut by it is truncated.
TEST (UntrustedText, SequenceCutByTheLengthIsTruncated)
{
    const std::string bytes = "<R n=\"\xC3\xA9\"/>";
    // Six bytes precede the two-byte sequence, so length 8 ends right after it and length 7 ends
    // between its two bytes.
    EXPECT_TRUE (UntrustedText::isStrictUtf8 (bytes.data(), 8));
    EXPECT_FALSE (UntrustedText::isStrictUtf8 (bytes.data(), 7));
}
} // namespace
