// Every processor installs factory presets into the user's configuration folder when it is
// constructed; this binary-wide guard sends all of that into a temporary folder instead.
//
// Under CTest, ZARVELIN_TEST_PRESET_SEED names a folder of the test run: the first test process
// installs the factory presets there, under a lock, and every process copies them into its own
// folder, instead of each process installing them (every file written with an fsync).

#include "preset_test_support.h"

#include "FactoryPresetData.h"
#include "core/FactoryPresets.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace
{
// Holds an exclusive lock on `file` while it lives.
class ScopedFileLock
{
public:
    explicit ScopedFileLock (const std::filesystem::path& file) : descriptor (::open (file.c_str(), O_RDWR | O_CREAT, 0644))
    {
        if (descriptor >= 0)
            ::flock (descriptor, LOCK_EX);
    }

    ~ScopedFileLock()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    ScopedFileLock (const ScopedFileLock&) = delete;
    ScopedFileLock& operator= (const ScopedFileLock&) = delete;

private:
    const int descriptor;
};

// The seed's folder for the embedded archive, installed once.
std::filesystem::path installedSeed (const std::filesystem::path& seedRoot)
{
    const std::string_view archive (FactoryPresetData::FactoryPresets_zip, (size_t) FactoryPresetData::FactoryPresets_zipSize);
    const auto seed = seedRoot / juce::String::toHexString ((juce::int64) std::hash<std::string_view> {}(archive)).toStdString();
    std::filesystem::create_directories (seedRoot);
    const ScopedFileLock lock (seedRoot / "lock");
    if (! std::filesystem::exists (seed / "installed"))
    {
        std::filesystem::remove_all (seed);
        const juce::File configHome (seed.string() + "/config");
        installFactoryPresetsIfMissing (preset_test::ScopedConfigHome::presetFolderIn (configHome));
        juce::File (seed.string() + "/installed").create();
    }
    return seed;
}

void copyFactoryPresetSeed (const juce::File& configHome)
{
    const auto* seedRoot = std::getenv ("ZARVELIN_TEST_PRESET_SEED");
    if (seedRoot == nullptr || *seedRoot == '\0')
        return;
    std::filesystem::copy (installedSeed (seedRoot) / "config", configHome.getFullPathName().toStdString(),
                           std::filesystem::copy_options::recursive);
}

class ConfigHomeGuard : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<preset_test::TemporaryFolder>();
        copyFactoryPresetSeed (folder->folder);
        configHome = std::make_unique<preset_test::ScopedConfigHome> (folder->folder);
    }

    void TearDown() override
    {
        configHome.reset();
        folder.reset();
    }

private:
    std::unique_ptr<preset_test::TemporaryFolder> folder;
    std::unique_ptr<preset_test::ScopedConfigHome> configHome;
};

[[maybe_unused]] ::testing::Environment* const guard = ::testing::AddGlobalTestEnvironment (new ConfigHomeGuard);
} // namespace
