#pragma once

// What the frame programs report, measured the same way in each: wall time, CPU time of the calling
// (main) thread and of the whole process (every driver thread included) over a run of frames, and the
// process's peak resident memory. A report is one line of key=value pairs on standard output, which
// scripts/bench.sh reads. No engine code.

#include <sys/resource.h>

#include <time.h>

#include <cstdio>
#include <string>

namespace velmora::bench
{

inline double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

class FrameMeter
{
public:
    void start()
    {
        _wall = clockMs(CLOCK_MONOTONIC);
        _thread = clockMs(CLOCK_THREAD_CPUTIME_ID);
        _process = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    }

    // Ends the run of `frames` frames; per-frame figures from then on.
    void stop(int frames)
    {
        const double n = frames > 0 ? frames : 1;
        _frameMs = (clockMs(CLOCK_MONOTONIC) - _wall) / n;
        _mainCpuMs = (clockMs(CLOCK_THREAD_CPUTIME_ID) - _thread) / n;
        _allCpuMs = (clockMs(CLOCK_PROCESS_CPUTIME_ID) - _process) / n;
    }

    // One line: "<program> frame_ms=… main_cpu_ms=… all_cpu_ms=… peak_rss_mb=…" and the extras.
    void report(const char* program, const std::string& extras) const
    {
        std::printf("%s frame_ms=%.3f main_cpu_ms=%.3f all_cpu_ms=%.3f peak_rss_mb=%.1f %s\n", program,
                    _frameMs, _mainCpuMs, _allCpuMs, peakRssMb(), extras.c_str());
        std::fflush(stdout);
    }

private:
    double _wall = 0;
    double _thread = 0;
    double _process = 0;
    double _frameMs = 0;
    double _mainCpuMs = 0;
    double _allCpuMs = 0;
};

// The monotonic clock in nanoseconds: the start-up runs print it when their first frame is presented, and
// the runner subtracts the moment it started them.
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace velmora::bench
