# The victory's screens of a play-through: the win-game dialog, the victory plot, the win dialog over
# the start screen, the victory's offer among the notifications and the installer that registers them.
velmora_library(velmora_wingame_kiln
  SOURCES VictoryScreens.cpp WinDialog.cpp WinGameDialogNotification.cpp Install.cpp
  DEPS velmora_wingame velmora_fullversion velmora_fullversion_kiln velmora_questdialog velmora_application
    velmora_ads_ios velmora_scene_context velmora_scene_kiln velmora_kiln velmora_text qeth_kiln
    qeth_kilnstudio kiln_2d kiln_ui)
