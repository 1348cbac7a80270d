# The start screen: its factory over the composition's delegate, with the saved game's portrait, and the
# installer that gives the composition its entry.
velmora_library(velmora_startscene_kiln
  SOURCES StratSceneOneCharFactory.cpp Install.cpp
  DEPS velmora_fullversion velmora_gamepreview velmora_fullversion_kiln velmora_gdpr_idfa velmora_loadgamescene velmora_character
    velmora_scene_kiln qeth_kiln qeth_kilnstudio kiln_2d kiln_ui)
