/*
 * Feeds text to two readers, one for floating-point values and one for integer indices, and checks
 * the result for ordinary, oversized, partial and empty input. Neither reader reports an error
 * separately, so the returned number itself has to carry the outcome.
 */
#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST (ValueText, ReadsNumbersAndExponentsOfAnyLength)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Comparison is exact. Exponents too long for an int must saturate, to infinity or to 0, while
    // leading zeros in them count for nothing. An exponent mark without digits is ignored.
    const Case cases[] {
        { "0.5", 0.5 },
        { "-0.25", -0.25 },
        { "7", 7.0 },
        { "1.5e3", 1500.0 },
        { "1.5E+0003", 1500.0 },
        { "2.5e-0000000000001", 0.25 },
        { "0.75e00000000000000000", 0.75 },
        { "1e2222222222", infinity },
        { "-1e2222222222", -infinity },
        { "0.5e-99999999999", 0.0 },
        { "1e", 1.0 },
        { "", 0.0 },
        { "not a number", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readValueText (c.text), c.expected) << c.text;
}

TEST (ValueText, ReadsTagsAsIndicesAndTooManyDigitsAsNoIndex)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Magnitudes above 2147483647 give -1 instead of wrapping: 4294967296 cut to 32 bits would
    // read as the valid index 0. This includes -2147483648, although an int could hold it. Text
    // without leading digits reads as 0, the same as a real "0".
    const Case cases[] {
        { "0", 0 },
        { "30", 30 },
        { "  12", 12 },
        { "-3", -3 },
        { "4x", 4 },
        { "0000000000000000017", 17 },
        { "2147483647", 2147483647 },
        { "-2147483647", -2147483647 },
        { "2147483648", -1 },
        { "-2147483648", -1 },
        { "4294967296", -1 },
        { "99999999999999999999999", -1 },
        { "Root", 0 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readIndexText (c.text), c.expected) << c.text;
}
} // namespace
