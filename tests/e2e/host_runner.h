#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs tools/zarvelin_host as a child process and reads its report.
struct HostRun
{
    int exitCode = -1;
    std::string output;      // standard output
    std::string diagnostics; // standard error

    // The rest of the first line that starts with `prefix`, if any.
    std::optional<std::string> valueAfter (const std::string& prefix) const;
};

struct ListedParameter
{
    std::string name;
    double value = 0.0;
    double defaultValue = 0.0; // normalised, what a host resets the parameter to
    std::string text;
};

struct Levels
{
    double peak = -1.0;
    double rms = -1.0;
};

HostRun runHost (const std::vector<std::string>& arguments, const std::filesystem::path& scratchFolder);

// The "parameter N: ..." lines of a --params run, keyed by N.
std::map<int, ListedParameter> parseParameters (const HostRun& run);

// The figures of an "input:", "output:" or "change:" line of a render.
std::optional<Levels> parseLevels (const HostRun& run, const std::string& label);
