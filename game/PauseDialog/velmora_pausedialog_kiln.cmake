# The speed of a play-through's days with its saved pause, and the pause dialog with the speed buttons of
# the game's screens.
velmora_library(velmora_pausedialog_kiln
  SOURCES Context.cpp DialogFactory.cpp
  DEPS velmora_fullversion velmora_ads velmora_statistics velmora_storage velmora_storescene
    velmora_scene_kiln velmora_kilnstudio velmora_kiln qeth_kiln qeth_kilnstudio qeth_utils kiln_ui kiln_2d)
