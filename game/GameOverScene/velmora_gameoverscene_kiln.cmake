# The game-over screen: the formatters of its values, its layer factory and the component that fills it,
# the layer of one finished game and the installer that gives the composition its entry.
velmora_library(velmora_gameoverscene_kiln
  SOURCES Context.cpp LayerFactory.cpp GameComponent.cpp GameOverLayerFactory.cpp Install.cpp
  DEPS velmora_gameoverscene velmora_kiln velmora_kilnstudio velmora_character velmora_text qeth_kiln
    qeth_kilnstudio qeth_text kiln_ui velmora_fullversion velmora_gamepreview velmora_fullversion_kiln velmora_scene_kiln)
