/*
 * Feeds byte texts to the two UntrustedText checks and compares the results with expected
 * verdicts. The verdicts are separate because a text can be strict UTF-8 and still be refused for
 * parsing. One parameterised test runs over both tables, and a last test passes lengths shorter
 * than the string to show that the length bounds the check.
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
    // Rows with an embedded zero byte pass an explicit length, since construction from a bare
    // literal would stop at that zero.
    std::string bytes;
    bool strictUtf8;
    bool safeToParse;
};

// Some rows sit on either side of a limit: F4 8F BF BF is U+10FFFF and passes, while F4 90 80 80
// would be U+110000 and fails. The CDATA row is refused for the instruction-like text inside it; a
// CDATA section without one passes in the next table.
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

// Every "&" the parser expands (in values and text, not in comments or CDATA) must start a whole
// reference: a text that ends after "&#x" makes the parser read past its end.
const Case referenceCases[] {
    { "predefined entities", "<R n=\"&amp;&lt;&gt;&quot;&apos;\">a &amp; b</R>", true, true },
    { "decimal and hex references", "<R n=\"&#233;&#x1F3B8;&#xa9;&#10;&#000000000065;&#x0010FFFF;\"/>", true, true },
    { "ampersands in comments and CDATA", "<!-- & --><R><!-- &#x --><![CDATA[ & &#x ]]></R>", true, true },
    { "an apostrophe in text opens no value", "<R>it's <!-- & --> '</R>", true, true },
    { "reproducer ending in hex reference", std::string ("<Z 1=\"&#x\0\xFF", 11), true, false },
    { "hex reference cut by the end", "<Z 1=\"&#x41", true, false },
    { "decimal reference cut by the end", "<Z>&#65", true, false },
    { "named reference cut by the end", "<Z 1=\"&am", true, false },
    { "named reference without semicolon", "<R n=\"&amp x\" m=\"1;\"/>", true, false },
    { "bare ampersand in text", "<R>a & b</R>", true, false },
    { "unknown entity", "<R n=\"&nbsp;\"/>", true, false },
    { "entity in capitals", "<R n=\"&AMP;\"/>", true, false },
    { "empty references", "<R a=\"&;\" b=\"&#;\" c=\"&#x;\"/>", true, false },
    { "letter in a decimal reference", "<R n=\"&#1a;\"/>", true, false },
    { "non hex digit", "<R n=\"&#xG;\"/>", true, false },
    { "hex reference with a capital X", "<R n=\"&#X41;\"/>", true, false },
    { "reference to zero", "<R n=\"&#0;\"/>", true, false },
    { "reference to a surrogate", "<R n=\"&#xD800;\"/>", true, false },
    { "reference above U 10FFFF", "<R n=\"&#x110000;\"/>", true, false },
    { "nine hex digits", "<R n=\"&#x000000041;\"/>", true, false },
    { "thirteen decimal digits", "<R n=\"&#0000000000065;\"/>", true, false },
    { "comment opening inside a value", "<R n=\"<!--&#x\"/> -->", true, false },
    { "comment never closed", "<R/><!-- & ", true, false },
    { "CDATA never closed", "<R><![CDATA[ & ", true, false },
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

std::string testName (const ::testing::TestParamInfo<Case>& info)
{
    auto name = std::string (info.param.name);
    // GoogleTest takes only letters, digits and underscores here, so "above U+10FFFF" becomes
    // above_U_10FFFF. Rows of one table must still have different names after this, because
    // duplicates are rejected. The cast matters where char is signed: a negative value passed to
    // isalnum is undefined.
    for (auto& c : name)
        if (! std::isalnum ((unsigned char) c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P (Texts, UntrustedTextCases, ::testing::ValuesIn (cases), testName);
INSTANTIATE_TEST_SUITE_P (References, UntrustedTextCases, ::testing::ValuesIn (referenceCases), testName);

// The checked length ends the text even without a zero byte: a sequence cut by it is truncated.
TEST (UntrustedText, SequenceCutByTheLengthIsTruncated)
{
    // C3 is at index 6 and A9 at index 7. Length 8 takes in the whole character; length 7 leaves
    // the lead byte alone, although A9 still follows it in memory.
    const std::string bytes = "<R n=\"\xC3\xA9\"/>";
    EXPECT_TRUE (UntrustedText::isStrictUtf8 (bytes.data(), 8));
    EXPECT_FALSE (UntrustedText::isStrictUtf8 (bytes.data(), 7));
}
} // namespace
