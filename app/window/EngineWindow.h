#pragma once

// The engine's window: an empty running scene with the director's statistics display, driven by the
// display link at the display's rate, until the window is closed. A phone's surface (414 x 896 points at
// scale 3: 1242 x 2688 pixels) shown in a 414 x 896 window. Without a display it says so and returns 0;
// 1 when the window or the view cannot be made.
int runEngineWindow();
