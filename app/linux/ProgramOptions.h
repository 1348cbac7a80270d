#pragma once

#include <optional>
#include <string>
#include <variant>

// The program's command line:
//
//   velmora [--size WxH] [--scale S] [--headless] [--frames N] [--screenshot FILE]
//
// --size: the screen in points (414x896 by default); --scale: pixels per point (by default the
// desktop's own, 1 headless); --headless: no window, the surfaceless path (needs --frames); --frames:
// stop after N frames; --screenshot: write the last of those frames as a PNG file (needs --frames).
struct ProgramOptions
{
    int width = 414;
    int height = 896;
    std::optional<double> scale;
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
    bool help = false;
    // Not on the command line: the device's date when a program on the stepped clock (headless, or the
    // scripted player's) starts, in microseconds since 1970; unset, the real date.
    std::optional<long long> date;
};

inline constexpr const char* kProgramUsage =
    "usage: velmora [--size WxH] [--scale S] [--headless] [--frames N] [--screenshot FILE]\n"
    "  --size WxH         the screen in points (default 414x896)\n"
    "  --scale S          pixels per point (default: the desktop's; 3 gives the phone's 1242x2688)\n"
    "  --headless         no window: draw off screen (needs --frames)\n"
    "  --frames N         stop after N frames\n"
    "  --screenshot FILE  write the last frame as a PNG file (needs --frames)\n";

// The options, or why the command line is refused.
std::variant<ProgramOptions, std::string> ParseProgramOptions(int argc, const char* const argv[]);
