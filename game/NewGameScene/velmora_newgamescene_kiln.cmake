# The new-game screen: its model with the name generator and the name field's validator, the controller,
# the character shades, the layer factory, the application's model over the saved games and the
# installer that gives the composition its entry.
velmora_library(velmora_newgamescene_kiln
  SOURCES Config.h NameGenerator.cpp Context.cpp Controller.cpp ShadeComponent.cpp LayerFactory.cpp NewGameSceneContext.cpp Install.cpp
  DEPS velmora_kiln velmora_character velmora_application velmora_text qeth_kiln qeth_kilnstudio qeth_text
    qeth_utils kiln_2d kiln_ui kiln_core velmora_fullversion velmora_fullversion_kiln velmora_application_state
    velmora_statistics_state velmora_scene_kiln)
