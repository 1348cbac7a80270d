# The speed of a play-through's days with its saved pause, and the pause dialog with the speed buttons of
# the game's screens, and its installer over the play-through's executor, ads and store.
velmora_library(velmora_pausedialog_kiln LAYER game_shell FEATURE
  SOURCES Context.cpp DialogFactory.cpp Install.cpp
  DEPS velmora_fullversion velmora_fullversion_kiln velmora_ads velmora_ads_kiln velmora_statistics
    velmora_statistics_reporters velmora_storage velmora_storescene velmora_storescene_kiln
    velmora_scene_kiln velmora_kilnstudio velmora_kiln qeth_kiln qeth_kilnstudio qeth_utils kiln_ui kiln_2d)
