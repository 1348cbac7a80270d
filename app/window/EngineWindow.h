#pragma once

// The engine's window: an empty running scene with the director's statistics display, driven by the
// display link at the display's rate until the window is closed. A phone's surface (414 x 896 points at
// scale 3: 1242 x 2688 pixels) shown in a 414 x 896 window.
//
//   velmora_window [--frames N] [--screenshot FILE]
//
// --frames ends the program after N frames; --screenshot writes the last frame as a PNG (with --frames,
// else after the first 60). Exit status: 0 when the window ran (or, without a display and without a
// screenshot asked for, when it says so and opens none); 1 when the window, the view or the screenshot
// failed; 2 on bad arguments. Messages go to the engine log (standard error).
int runEngineWindow(int argc, const char* const argv[]);
