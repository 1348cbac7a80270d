#pragma once

// The clocks of the programs that measure a window left at rest: wall time in seconds, the CPU time of
// every thread of the process, and a sleep to a moment of the monotonic clock. No engine code.

#include <sys/resource.h>

#include <time.h>

namespace velmora::bench
{

inline double clockSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process, in seconds.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

// Sleeps until the monotonic clock reaches `at` seconds.
inline void sleepUntil(double at)
{
    timespec until{};
    until.tv_sec = static_cast<time_t>(at);
    until.tv_nsec = static_cast<long>((at - static_cast<double>(until.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0)
    {
    }
}

} // namespace velmora::bench
