// Measures one start-up for the start-up benchmark: starts the program, reads the line it prints once its
// first frame is on screen ("... first_frame_ns=N ..." on the monotonic clock) and reports the time from
// the launch to that frame and the program's peak resident memory, as the kernel counted it; and, when
// it also prints "start_screen_ns=N", the time from the launch to its start screen.
//
//   bench_launch PROGRAM [ARGS...]
//
// Prints "launch startup_ms=… [start_screen_ms=…] peak_rss_mb=… exit=…". Exit status 1 when the
// program could not be started or printed no first frame.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/FrameMeter.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bench_launch PROGRAM [ARGS...]\n");
        return 2;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 1;
    const long long launched = velmora::bench::monotonicNs();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char chunk[4096];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof(chunk))) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    const std::size_t at = output.find("first_frame_ns=");
    if (at == std::string::npos)
    {
        std::fprintf(stderr, "bench_launch: %s printed no first frame:\n%s", argv[1], output.c_str());
        return 1;
    }
    const long long shown = std::strtoll(output.c_str() + at + std::strlen("first_frame_ns="), nullptr, 10);
    // A program that shows a start screen after its first frame says when too.
    std::string startScreen;
    if (const std::size_t start = output.find("start_screen_ns="); start != std::string::npos)
    {
        const long long started =
            std::strtoll(output.c_str() + start + std::strlen("start_screen_ns="), nullptr, 10);
        char figure[64];
        std::snprintf(figure, sizeof(figure), " start_screen_ms=%.1f",
                      static_cast<double>(started - launched) / 1e6);
        startScreen = figure;
    }
    std::printf("launch startup_ms=%.1f%s peak_rss_mb=%.1f exit=%d\n",
                static_cast<double>(shown - launched) / 1e6, startScreen.c_str(),
                static_cast<double>(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
