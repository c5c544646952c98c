// The caption colour while the window fades in.

#include "editor/TextFade.h"
#include "editor/look/Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct FadeCase
{
    float fadeIn;
    int alpha;
};

class TextFadeAlpha : public ::testing::TestWithParam<FadeCase>
{
};

TEST_P (TextFadeAlpha, IsFadeInTimes255RoundedHalvesToEven)
{
    const auto& c = GetParam();
    const auto colour = TextFade::colour (c.fadeIn);
    EXPECT_EQ ((int) colour.getAlpha(), c.alpha) << "fadeIn " << c.fadeIn;
    // Putting the alpha back to 255 leaves only the RGB to compare, which must be kept even when
    // the text is fully transparent.
    EXPECT_EQ (colour.withAlpha ((juce::uint8) 255), Palette::lightText);
}

// 0.05 gives 12.75, so 13, and 0.15 gives 38.25, so 38. The 0.3 case also needs a float product:
// 0.3f * 255 rounds to exactly 76.5 there, but in double it stays just above and would become 77.
// NaN must give 0.
INSTANTIATE_TEST_SUITE_P (
    Values, TextFadeAlpha,
    ::testing::Values (FadeCase { -0.25f, 0 }, FadeCase { 0.0f, 0 }, FadeCase { 0.05f, 13 }, FadeCase { 0.1f, 26 },
                       FadeCase { 0.15f, 38 }, FadeCase { 0.2f, 51 }, FadeCase { 0.25f, 64 },
                       // 76.5 and 127.5: halves go to the even neighbour.
                       FadeCase { 0.3f, 76 }, FadeCase { 0.5f, 128 }, FadeCase { 0.999f, 255 },
                       FadeCase { 1.0f, 255 }, FadeCase { 1.0000001f, 255 }, FadeCase { 7.0f, 255 },
                       FadeCase { std::numeric_limits<float>::quiet_NaN(), 0 }));
} // namespace
