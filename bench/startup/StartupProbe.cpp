// Starts the game headless on the phone's surface (1242 x 2688) as a fresh process and reports, on one
// line: the CPU time of the process at the launch layer's first frame (ns), the monotonic clock when the
// start scene's first frame is drawn (ns), and the peak resident set after playing N more frames (KiB).
// Started by the start-up benchmarks (StartupBench.cpp): `bench_startup_probe N`.
//
// `bench_startup_probe --window` opens the game's window instead (414 x 896, one pixel a point, as the
// game opens on a desktop) and prints "game first_frame_ns=… start_screen_ns=…" on the monotonic clock,
// for bench_launch (scripts/bench.sh startup).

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
    const bool window = argc == 2 && std::string(argv[1]) == "--window";
    char* end = nullptr;
    const long frames = argc > 1 && !window ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 ||
        (argc > 1 && !window && (end == argv[1] || *end != '\0' || frames < 0 || frames > 100000)))
    {
        std::fputs("usage: bench_startup_probe [FRAMES | --window]\n", stderr);
        return 2;
    }
    // A first start: no save yet.
    char folder[] = "/tmp/velmora-probe-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return 1;
    Velmora::Play::PlayerOptions options{.saveFolder = folder, .screens = folder, .drawEveryFrame = true};
    if (window)
    {
        options.scale = 1.0;
        options.window = true;
    }
    std::unique_ptr<Velmora::Play::Player> player = Velmora::Play::Player::Start(GameScreens(), options);
    if (player == nullptr)
        return 1;
    FrameCapture& capture = player->GetProgram().GetCapture();
    if (!player->StepUntil([&] { return capture.GetFramesDrawn() >= 1; }, 100))
        return 1;
    const long long launchCpu = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const long long firstFrame = Nanoseconds(CLOCK_MONOTONIC);

    if (!player->WaitFor(kStartSceneNode, 6000))
        return 1;
    // The frame that draws it.
    player->Step();
    const long long startWall = Nanoseconds(CLOCK_MONOTONIC);
    if (window)
    {
        std::printf("game first_frame_ns=%lld start_screen_ns=%lld\n", firstFrame, startWall);
        std::fflush(stdout);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        _exit(0);
    }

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
