/*
 * Builds a shell command for the host tool, runs it through a pipe and collects standard output,
 * standard error and exit code in a HostRun. The parsing functions work on that captured output
 * line by line and start no process themselves.
 */
#include "host_runner.h"

#include "e2e_paths.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace
{
std::string shellQuoted (const std::string& text)
{
    // Inside single quotes the shell expands nothing. A quote in the text closes the string, adds
    // an escaped quote and opens a new one: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const auto c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}

std::string readFile (const std::filesystem::path& file)
{
    std::ifstream stream (file);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

std::vector<std::string> lines (const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream (text);
    for (std::string line; std::getline (stream, line);)
        result.push_back (line);
    return result;
}
} // namespace

std::optional<std::string> HostRun::valueAfter (const std::string& prefix) const
{
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a starts-with test.
    for (const auto& line : lines (output))
        if (line.rfind (prefix, 0) == 0)
            return line.substr (prefix.size());
    return std::nullopt;
}

HostRun runHost (const std::vector<std::string>& arguments, const std::filesystem::path& scratchFolder)
{
    const auto diagnosticsFile = scratchFolder / "host-stderr.txt";
    std::string command = shellQuoted (hostToolPath);
    for (const auto& argument : arguments)
        command += " " + shellQuoted (argument);
    // The pipe carries standard output alone, so standard error goes to a file that is read once
    // the process has ended.
    command += " 2>" + shellQuoted (diagnosticsFile.string());

    HostRun run;
    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char buffer[4096];
        for (size_t count; (count = fread (buffer, 1, sizeof (buffer), pipe)) > 0;)
            run.output.append (buffer, count);
        const auto status = pclose (pipe);
        // -1 marks a process that did not exit normally; it is also what remains when popen fails.
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
    run.diagnostics = readFile (diagnosticsFile);
    return run;
}

std::map<int, ListedParameter> parseParameters (const HostRun& run)
{
    static const std::regex pattern (R"re(^parameter (\d+): "(.*)" value (\S+) default (\S+) text "(.*)"$)re");
    std::map<int, ListedParameter> parameters;
    for (const auto& line : lines (run.output))
    {
        std::smatch match;
        if (std::regex_match (line, match, pattern))
            parameters[std::stoi (match[1])] = { match[2], std::stod (match[3]), std::stod (match[4]), match[5] };
    }
    return parameters;
}

std::optional<Levels> parseLevels (const HostRun& run, const std::string& label)
{
    // The pattern begins with the blank after the colon, so labels are passed without it, as in
    // "input:".
    static const std::regex pattern (R"re(^ peak (\S+) \(.*\), rms (\S+) \(.*\)$)re");
    const auto figures = run.valueAfter (label);
    std::smatch match;
    if (! figures || ! std::regex_match (*figures, match, pattern))
        return std::nullopt;
    return Levels { std::stod (match[1]), std::stod (match[2]) };
}
