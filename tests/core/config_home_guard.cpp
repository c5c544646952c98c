// Every processor installs factory presets into the user's configuration folder when it is
// constructed; this binary-wide guard sends all of that into a temporary folder instead.

#include "preset_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class ConfigHomeGuard : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<preset_test::TemporaryFolder>();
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
