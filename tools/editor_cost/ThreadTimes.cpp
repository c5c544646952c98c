/*
 * Reads processor times from Linux's /proc stat files, for this process's threads or for another
 * process, through one shared parser, and converts ticks to a share of a core.
 */
#include "ThreadTimes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
// Fields 14 and 15 of a stat line, utime and stime; the name in brackets may hold spaces.
bool parseStat (const std::string& line, ThreadTime& time)
{
    // Searching for the last closing bracket keeps a name such as "a) b" whole.
    const auto open = line.find ('(');
    const auto close = line.rfind (')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    time.name = line.substr (open + 1, close - open - 1);
    std::istringstream rest (line.substr (close + 2));
    std::string field;
    // The text after the name begins at field 3, so eleven reads leave field 14 next.
    for (int i = 3; i < 14; ++i)
        rest >> field;
    long long user = 0, system = 0;
    rest >> user >> system;
    time.ticks = user + system;
    return ! rest.fail();
}

bool readStat (const std::filesystem::path& file, ThreadTime& time)
{
    std::ifstream stream (file);
    std::string line;
    return std::getline (stream, line) && parseStat (line, time);
}
} // namespace

ThreadTimes readThreadTimes()
{
    ThreadTimes times;
    std::error_code error;
    // A thread that ends before its file is read is left out.
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task", error))
    {
        ThreadTime time;
        if (readStat (entry.path() / "stat", time))
            times[std::stoi (entry.path().filename().string())] = time;
    }
    return times;
}

// At 100 ticks per second, 25 ticks over 10 s give 2.5.
double percentOfCore (long long ticks, double seconds)
{
    return 100.0 * (double) ticks / ((double) sysconf (_SC_CLK_TCK) * seconds);
}

long long readProcessTicks (int pid)
{
    ThreadTime time;
    return readStat ("/proc/" + std::to_string (pid) + "/stat", time) ? time.ticks : -1;
}
