// Starts the game headless on the phone's surface (1242 x 2688) as a fresh process and reports, on one
// line: the CPU time of the process at the launch layer's first frame (ns), the monotonic clock when the
// start scene's first frame is drawn (ns), and the peak resident set after playing N more frames (KiB).
// Started by the start-up benchmarks (StartupBench.cpp): `bench_startup_probe N`.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/linux/Screens.h"
#include "app/play/Player.h"

namespace
{
long long Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const long frames = argc > 1 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 1 && (end == argv[1] || *end != '\0' || frames < 0 || frames > 100000))
    {
        std::fputs("usage: bench_startup_probe [FRAMES]\n", stderr);
        return 2;
    }
    // A first start: no save yet.
    char folder[] = "/tmp/velmora-probe-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(
        GameScreens(), {.saveFolder = folder, .screens = folder, .drawEveryFrame = true});
    if (player == nullptr)
        return 1;
    FrameCapture& capture = player->GetProgram().GetCapture();
    if (!player->StepUntil([&] { return capture.GetFramesDrawn() >= 1; }, 100))
        return 1;
    const long long launchCpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);

    if (!player->WaitFor(kStartSceneNode, 6000))
        return 1;
    // The frame that draws it.
    player->Step();
    const long long startWall = Nanoseconds(CLOCK_MONOTONIC);

    player->Step(static_cast<int>(frames));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %lld %ld\n", launchCpu, startWall, usage.ru_maxrss);
    std::fflush(stdout);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // Ending takes no part in what is measured.
    _exit(0);
}
