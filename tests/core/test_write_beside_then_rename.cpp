/*
 * Checks that writeBesideThenRename either replaces the whole target or leaves it as it was, with
 * no stray file in the folder. The callback given to it runs between the write and the rename, so
 * the tests use it to look at both files at that moment and to refuse the rename. Further tests
 * cover target names near the length limit and a folder that does not exist.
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
    // Used unchanged as the GoogleTest parameter name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Added to the real byte count: with 5, the 37 bytes of newText are declared as 42 and the
    // source runs out first.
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
    // The false means the stream reads the string's own memory without a copy, so text must stay
    // alive and unchanged until the write is done.
    juce::MemoryInputStream source (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    const auto size = (juce::int64) text.getNumBytesAsUTF8() + c.declaredSizeBeyondSource;

    // Both stay empty unless the callback runs, which is how the short-source case shows that it
    // was not called.
    juce::String seenBeforeRename, targetBeforeRename;
    const bool replaced = writeBesideThenRename (target, source, size, [&] (const juce::File& written) {
        seenBeforeRename = written.loadFileAsString();
        targetBeforeRename = target.loadFileAsString();
        return ! c.refuseBeforeRename;
    });

    EXPECT_EQ (replaced, c.replaces);
    EXPECT_EQ (target.loadFileAsString(), c.replaces ? newText : oldText);
    // The one file is the target itself. The pattern also matches names starting with a dot, so a
    // leftover temporary file would be counted.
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

// The temporary file beside the target is named within the 255 bytes a file name may have, whatever
// the target's name: one, two, three and four byte characters up to the limit.
TEST (WriteBesideThenRenameNames, EveryNameTheFileSystemTakesIsWritten)
{
    // The extension takes 9 bytes, so the names come to 240 + 9 = 249, 255, 123 * 2 + 9 = 255, 82
    // * 3 + 9 = 255 and 2 + 61 * 4 + 9 = 255. The "xx" fills the two bytes that four byte
    // characters cannot.
    const struct
    {
        const char* what;
        juce::String name;
    } cases[] = {
        { "240 characters and the extension", juce::String::repeatedString ("n", 240) + ".vnpreset" },
        { "255 bytes", juce::String::repeatedString ("n", 255) },
        { "two byte characters", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 123) + ".vnpreset" },
        { "three byte characters", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 82) + ".vnpreset" },
        { "four byte characters", "xx" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb8"), 61) + ".vnpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_LE (c.name.getNumBytesAsUTF8(), 255u);
        ASSERT_GE (c.name.getNumBytesAsUTF8(), 249u);
        TemporaryFolder temporary;
        const auto target = temporary.folder.getChildFile (c.name);
        {
            // Written directly: the framework's own replacement goes through a longer temporary name.
            juce::FileOutputStream out (target);
            // The flags turn off UTF-16 and the byte order mark, and the null line ending leaves
            // the text as it is. The enclosing block closes the stream before the target is
            // replaced.
            ASSERT_TRUE (out.openedOk() && out.writeText (oldText, false, false, nullptr)) << "the file system takes the name";
        }

        juce::MemoryInputStream source (newText, std::strlen (newText), false);
        juce::String temporaryName;
        EXPECT_TRUE (writeBesideThenRename (target, source, (juce::int64) std::strlen (newText), [&] (const juce::File& written) {
            // Kept for the checks below, because after the rename no file has this name.
            temporaryName = written.getFileName();
            return true;
        }));

        EXPECT_EQ (target.loadFileAsString(), newText);
        EXPECT_EQ (temporary.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no temporary file left";
        EXPECT_TRUE (temporaryName.startsWithChar ('.')) << temporaryName;
        // A name shortened in the middle of a multi-byte character would fail here.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (temporaryName.toRawUTF8(), (int) temporaryName.getNumBytesAsUTF8()));
    }
}

TEST (WriteBesideThenRenameFolder, MissingFolderFailsAndCreatesNothing)
{
    TemporaryFolder temporary;
    // getChildFile only builds the path and creates no folder, so the parent is still missing when
    // the write starts.
    const auto target = temporary.folder.getChildFile ("missing/Target.vnpreset");
    juce::MemoryInputStream source (newText, std::strlen (newText), false);

    EXPECT_FALSE (writeBesideThenRename (target, source, (juce::int64) std::strlen (newText)));
    EXPECT_FALSE (target.getParentDirectory().exists());
}
