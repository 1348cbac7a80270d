# The mini-game page of the information screen and the mini-games' shared coin formatters.
velmora_library(velmora_minigameinfoscene_kiln SOURCES ApplicationContext.cpp LayerFactory.cpp
  DEPS velmora_minigame_state velmora_balanceinfoscene velmora_text qeth_text qeth_kilnstudio qeth_kiln kiln_2d
    kiln_ui)
