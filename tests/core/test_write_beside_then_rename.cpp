/*
 * Replaces a file's contents through a second file in the same folder and checks that the target
 * holds either the complete new text or the untouched old one. The table-driven test covers
 * success, a source that ends early and a callback that refuses; a separate test covers a folder
 * that does not exist. The callback runs between writing and renaming, which lets the test look at
 * both files at that moment.
 */
#include "preset_test_support.h"

#include "core/WriteBesideThenRename.h"

#include <gtest/gtest.h>

#include <cstring>

using preset_test::TemporaryFolder;

namespace
{
const char* const oldText = "the old contents";
const char* const newText = "the new contents, longer than the old";

struct ReplacementCase
{
    const char* name;
    // Added to the source's real length to form the size passed in, so 5 promises five bytes that
    // never arrive.
    juce::int64 declaredSizeBeyondSource; // a source that ends early
    bool refuseBeforeRename;
    bool replaces;
};

const ReplacementCase replacementCases[] = {
    { "CompleteWrite", 0, false, true },
    { "SourceEndsEarly", 5, false, false },
    { "RefusedBeforeRename", 0, true, false },
};
} // namespace

class WriteBesideThenRename : public ::testing::TestWithParam<ReplacementCase>
{
};

TEST_P (WriteBesideThenRename, ReplacesTheTargetOnlyWhenComplete)
{
    const auto& c = GetParam();
    TemporaryFolder temporary;
    const auto target = temporary.folder.getChildFile ("Target.vnpreset");
    ASSERT_TRUE (target.replaceWithText (oldText));

    const juce::String text (newText);
    // With false the stream keeps no copy and reads straight from the string's storage, so text
    // must outlive it and stay unchanged.
    juce::MemoryInputStream source (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    const auto size = (juce::int64) text.getNumBytesAsUTF8() + c.declaredSizeBeyondSource;

    juce::String seenBeforeRename, targetBeforeRename;
    const bool replaced = writeBesideThenRename (target, source, size, [&] (const juce::File& written) {
        // Both files are read here because this state is gone afterwards: the written file has
        // then been renamed or removed.
        seenBeforeRename = written.loadFileAsString();
        targetBeforeRename = target.loadFileAsString();
        return ! c.refuseBeforeRename;
    });

    EXPECT_EQ (replaced, c.replaces);
    EXPECT_EQ (target.loadFileAsString(), c.replaces ? newText : oldText);
    // The target is the one file that may remain, after a refusal or a short write as well as
    // after success.
    EXPECT_EQ (temporary.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no temporary file left";
    if (c.declaredSizeBeyondSource == 0)
    {
        EXPECT_EQ (seenBeforeRename, newText) << "the temporary file is complete before the rename";
        EXPECT_EQ (targetBeforeRename, oldText) << "the target is untouched until the rename";
    }
    else
    {
        EXPECT_TRUE (seenBeforeRename.isEmpty()) << "a short write is never offered for renaming";
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, WriteBesideThenRename, ::testing::ValuesIn (replacementCases),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (WriteBesideThenRenameFolder, MissingFolderFailsAndCreatesNothing)
{
    TemporaryFolder temporary;
    const auto target = temporary.folder.getChildFile ("missing/Target.vnpreset");
    juce::MemoryInputStream source (newText, std::strlen (newText), false);

    EXPECT_FALSE (writeBesideThenRename (target, source, (juce::int64) std::strlen (newText)));
    // The parent folder must not be created as a side effect of the failed write.
    EXPECT_FALSE (target.getParentDirectory().exists());
}
