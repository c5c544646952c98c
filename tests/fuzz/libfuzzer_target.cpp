// One libFuzzer target: ZARVELIN_FUZZ_ENTRY names the entry function it runs. A fault the entry
// reports aborts, so the fuzzer keeps the input as a crash.

#include "fuzz_entries.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// Every processor installs factory presets into the configuration folder: this process's own
// temporary one, deleted when the fuzzer exits.
struct TemporaryConfigHome
{
    TemporaryConfigHome()
    {
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryConfigHome() { folder.deleteRecursively(); }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("zarvelin-fuzz-" + juce::String::toHexString (juce::Random().nextInt64())) };
};

std::unique_ptr<TemporaryConfigHome> configHome;
fuzz::EntryFunction entry = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    for (const auto& candidate : fuzz::entries())
        if (std::strcmp (candidate.name, ZARVELIN_FUZZ_ENTRY) == 0)
            entry = candidate.run;

    if (entry == nullptr)
    {
        std::fprintf (stderr, "no fuzz entry named %s\n", ZARVELIN_FUZZ_ENTRY);
        std::abort();
    }

    configHome = std::make_unique<TemporaryConfigHome>();
    std::atexit ([] { configHome.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto fault = entry (data, size);
    if (! fault.empty())
    {
        std::fprintf (stderr, "%s: %s\n", ZARVELIN_FUZZ_ENTRY, fault.c_str());
        std::abort();
    }
    return 0;
}
