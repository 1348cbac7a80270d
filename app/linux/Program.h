#pragma once

#include "app/linux/AppDelegate.h"
#include "app/linux/ProgramOptions.h"

// The program: the screen and its scale, the window (or none headless), the bundle's information
// dictionary, then the application loop with AppController and the engine application until the window
// closes or the frames are drawn; the last frame as a screenshot when asked; then everything ends in
// order. 0 on success, 1 when the window, the launch or the screenshot failed (logged).
int RunProgram(const ProgramOptions& options, AppDelegate::Screens screens);
