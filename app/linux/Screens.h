#pragma once

#include "app/linux/AppDelegate.h"

// The game's screens: the launch layer of the given size, then the application's root (scene context,
// application contexts and the start layout as location 0). Defined with the screens themselves
// (app/screens/Screens.cpp, target velmora_game_screens).
AppDelegate::Screens GameScreens();

// The name the launch layer carries, and a node of each screen: what a player waits for.
inline constexpr const char* kLaunchLayerNode = "LauncherLayer";
inline constexpr const char* kStartSceneNode = "NewGameButton";
inline constexpr const char* kConsentDialogNode = "GdprInfoDialog";
inline constexpr const char* kNewGameSceneNode = "NameField";
inline constexpr const char* kMainSceneNode = "FullDate";
inline constexpr const char* kGameOverSceneNode = "ActivateButton";
