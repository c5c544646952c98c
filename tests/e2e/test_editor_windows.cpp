// The built deliverables' editors in real windows, opened through the framework's plug-in hosting
// (tools/zarvelin_host). Needs an X display with a window manager (scripts/with-display.sh).

#include "e2e_paths.h"
#include "scratch_folder_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace
{
// The unnamed namespace keeps this type apart from the larger struct of the same name in the
// deliverables test.
struct Deliverable
{
    const char* name;
    const char* path;
};

void PrintTo (const Deliverable& deliverable, std::ostream* stream)
{
    *stream << deliverable.name;
}

const Deliverable deliverables[] = {
    { "VST3", vst3PluginPath },
    { "VST2", vst2PluginPath },
};

struct Size
{
    int width;
    int height;
};

std::optional<Size> sizeAfter (const HostRun& run, const std::string& label)
{
    const auto text = run.valueAfter (label);
    Size size {};
    // Both numbers must be read, as in " 700x600"; a missing line or a partial match gives no
    // size. The blank in the format skips leading spaces, so labels are passed without one.
    if (! text || std::sscanf (text->c_str(), " %dx%d", &size.width, &size.height) != 2)
        return std::nullopt;
    return size;
}
} // namespace

class EditorWindowTest : public ScratchFolderTest, public ::testing::WithParamInterface<Deliverable>
{
protected:
    HostRun host (const std::vector<std::string>& arguments) const { return hostWith (GetParam().path, arguments); }
};

TEST_P (EditorWindowTest, OpensAtTheDefaultSizeAndReopensAtTheSizeItWasDraggedTo)
{
    // The drag has the window's own proportions: 700 + 140 by 600 + 120 is 840 by 720, again 7:6.
    const auto run = host ({ "--editor", "--editor-drag", "140,120" });
    ASSERT_EQ (run.exitCode, 0) << report (run);

    const auto opened = sizeAfter (run, "editor:");
    ASSERT_TRUE (opened) << report (run);
    EXPECT_EQ (opened->width, 700);
    EXPECT_EQ (opened->height, 600);

    // The corner keeps the 7:6 shape within a pixel.
    const auto dragged = sizeAfter (run, "editor after drag:");
    ASSERT_TRUE (dragged) << report (run);
    EXPECT_GT (dragged->width, 700);
    // A width of 840 gives 720 here; the tolerance of 1 covers rounding to whole pixels.
    EXPECT_NEAR (dragged->width / 1.16666667, dragged->height, 1.0);

    const auto reopened = sizeAfter (run, "editor reopened:");
    ASSERT_TRUE (reopened) << report (run);
    // The comparison is with the size the drag really reached, so the test does not depend on the
    // full distance being covered.
    EXPECT_EQ (reopened->width, dragged->width);
    EXPECT_EQ (reopened->height, dragged->height);
}

TEST_P (EditorWindowTest, TwoInstancesOpenAndCloseTheirEditorsFiftyTimes)
{
    const auto run = host ({ "--editor-cycles", "50" });
    ASSERT_EQ (run.exitCode, 0) << report (run);
    // The prefix includes the blank after the colon because the rest of the line is compared
    // exactly.
    EXPECT_EQ (run.valueAfter ("editor cycles: "), "50");
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorWindowTest, ::testing::ValuesIn (deliverables),
                          [] (const auto& info) { return std::string (info.param.name); });
