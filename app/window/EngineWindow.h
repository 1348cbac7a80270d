#pragma once

// The engine's window: an empty running scene with the director's statistics display, driven by the
// display link at the display's rate until the window is closed. By default a phone's surface (414 x 896
// points at scale 3: 1242 x 2688 pixels) shown in a 414 x 896 window; unchanged frames are not drawn
// again, so a still screen costs next to nothing.
//
//   velmora_window [--size WxH] [--scale S] [--redraw-every-frame] [--first-frame]
//                  [--frames N] [--screenshot FILE]
//
// --size is the window in points, --scale the surface pixels per point, --redraw-every-frame draws and
// presents every frame even when unchanged, --first-frame quits once the first frame is on screen and
// prints "engine-startup first_frame_ns=… peak_rss_mb=…" (the monotonic clock when it was shown, the
// process's peak resident memory) for scripts/bench.sh startup. --frames ends the program after N frames;
// --screenshot writes the last frame as a PNG (with --frames, else after the first 60).
//
// Exit status: 0 when the window ran (or, without a display and without a screenshot asked for, when it
// says so and opens none); 1 when the window, the view or the screenshot failed; 2 on bad arguments.
// Messages go to the engine log (standard error).

#include <string>

struct EngineWindowOptions
{
    int width = 414;
    int height = 896;
    double scale = 3;
    bool redrawEveryFrame = false;
    bool firstFrame = false;
    int frames = 0;
    std::string screenshot;
};

// False, with the reason in `error`, for an unknown option or a malformed or out-of-range value (sides 1
// to 16384 points, scale above 0 up to 8, at most 16384 surface pixels a side, 1 to a day of frames).
bool parseEngineWindowOptions(int argc, const char* const* argv, EngineWindowOptions& options,
                              std::string& error);

int runEngineWindow(const EngineWindowOptions& options);

// Parses the arguments and runs the window: 2 on bad arguments, with the usage in the log.
int runEngineWindow(int argc, const char* const argv[]);
