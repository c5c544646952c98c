#pragma once

#include <map>
#include <string>

// The processor time each thread of this process has used so far, from /proc/self/task.
struct ThreadTime
{
    std::string name;
    long long ticks = 0; // user + system, in clock ticks
};

using ThreadTimes = std::map<int, ThreadTime>; // by thread id

ThreadTimes readThreadTimes();

// Clock ticks as a percentage of one core over `seconds`.
double percentOfCore (long long ticks, double seconds);

// Processor time of another process (user + system, clock ticks), -1 when it cannot be read.
long long readProcessTicks (int pid);
