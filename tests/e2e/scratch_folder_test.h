#pragma once

#include "host_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A test that runs tools/zarvelin_host in a scratch folder of its own.
class ScratchFolderTest : public ::testing::Test
{
protected:
    // The plug-in installs its factory presets under the user's configuration folder: keep
    // that in a scratch folder of this test.
    void SetUp() override
    {
        char pattern[] = "/tmp/zarvelin-e2e-XXXXXX";
        ASSERT_NE (mkdtemp (pattern), nullptr);
        scratch = pattern;
        std::filesystem::create_directories (scratch / "config");
        setenv ("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    }

    void TearDown() override { std::filesystem::remove_all (scratch); }

    HostRun hostWith (const char* plugin, const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> all { plugin };
        all.insert (all.end(), arguments.begin(), arguments.end());
        return runHost (all, scratch);
    }

    static std::string report (const HostRun& run) { return run.output + run.diagnostics; }

    std::filesystem::path scratch;
};
