#pragma once

#include "app/linux/AppDelegate.h"

// The game's screens: the launch layer of the given size, then the application's root (scene context,
// application contexts and the start layout as location 0).
AppDelegate::Screens GameScreens();
