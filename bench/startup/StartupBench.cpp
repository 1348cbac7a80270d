// Start-up of the game as a fresh process each iteration (bench_startup_probe, headless on the phone's
// 1242 x 2688 surface, no save yet): the process's CPU time until the launch layer's first frame, the
// wall time from starting the process to the start scene's first frame, and the peak resident set of the
// game running its start scene. The times are the iterations' own (manual time).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

extern char** environ;

namespace
{
struct ProbeReport
{
    double launchCpuSeconds = 0;
    double startWallSeconds = 0;
    double peakResidentMiB = 0;
};

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the probe; nothing when it cannot be started or fails.
std::optional<ProbeReport> RunProbe(int framesAfterStart)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string frames = std::to_string(framesAfterStart);
    std::array<char*, 3> arguments = {const_cast<char*>(VELMORA_STARTUP_PROBE),
                                      const_cast<char*>(frames.c_str()), nullptr};
    const long long started = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, VELMORA_STARTUP_PROBE, &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    std::array<char, 256> buffer{};
    for (ssize_t got; (got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
        output.append(buffer.data(), static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;

    long long launchCpu = 0;
    long long startWall = 0;
    long peakKiB = 0;
    if (std::sscanf(output.c_str(), "%lld %lld %ld", &launchCpu, &startWall, &peakKiB) != 3)
        return std::nullopt;
    ProbeReport report;
    report.launchCpuSeconds = static_cast<double>(launchCpu) / 1e9;
    report.startWallSeconds = static_cast<double>(startWall - started) / 1e9;
    report.peakResidentMiB = static_cast<double>(peakKiB) / 1024.0;
    return report;
}

void BM_ColdStartToLaunchLayerFirstFrameCpu(benchmark::State& state)
{
    for (auto _ : state)
    {
        const std::optional<ProbeReport> report = RunProbe(0);
        if (!report)
        {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        state.SetIterationTime(report->launchCpuSeconds);
    }
}
BENCHMARK(BM_ColdStartToLaunchLayerFirstFrameCpu)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_ColdStartToStartSceneWall(benchmark::State& state)
{
    for (auto _ : state)
    {
        const std::optional<ProbeReport> report = RunProbe(0);
        if (!report)
        {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        state.SetIterationTime(report->startWallSeconds);
    }
}
BENCHMARK(BM_ColdStartToStartSceneWall)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The start scene running for ten seconds of frames.
void BM_PeakResidentSetOfTheRunningGame(benchmark::State& state)
{
    double peak = 0;
    for (auto _ : state)
    {
        const std::optional<ProbeReport> report = RunProbe(600);
        if (!report)
        {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        peak = std::max(peak, report->peakResidentMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
}
BENCHMARK(BM_PeakResidentSetOfTheRunningGame)->Iterations(2)->Unit(benchmark::kMillisecond);
} // namespace
