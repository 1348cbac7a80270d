# The composition's halves of the new-game and game-over screens: the new-game model over the saved games
# and the application defaults, and the game-over layer of a finished game.
velmora_library(velmora_fullversion_screens
  SOURCES NewGameSceneContext.cpp GameOverLayerFactory.cpp
  DEPS velmora_newgamescene_kiln velmora_gameoverscene_kiln velmora_fullversion velmora_composition_model
    velmora_application_state velmora_scene_kiln qeth_kilnstudio qeth_utils kiln_ui)
