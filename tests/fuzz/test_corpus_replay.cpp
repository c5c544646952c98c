// Every checked-in corpus file through its fuzz target's entry function, as a plain test, so that
// an input a fuzzer once found fails the ordinary test run when its fault comes back.

#include "fuzz_entries.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <ostream>

namespace fuzz
{
inline void PrintTo (const Entry& entry, std::ostream* out) { *out << entry.name; }
} // namespace fuzz

namespace
{
juce::File corpusFolder (const char* entryName)
{
    return juce::File (ZARVELIN_FUZZ_CORPUS_FOLDER).getChildFile (entryName);
}

class CorpusReplay : public ::testing::TestWithParam<fuzz::Entry>
{
};

TEST_P (CorpusReplay, EveryFileRunsWithoutAFault)
{
    const auto files = corpusFolder (GetParam().name).findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (files.isEmpty()) << "no corpus for " << GetParam().name;

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        EXPECT_EQ (GetParam().run (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize()), "")
            << file.getFileName();
    }
}

INSTANTIATE_TEST_SUITE_P (FuzzTargets, CorpusReplay, ::testing::ValuesIn (fuzz::entries()),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
