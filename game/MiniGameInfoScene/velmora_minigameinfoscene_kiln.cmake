# The mini-game page of the information screen and the mini-games' shared coin formatters.
velmora_library(velmora_minigameinfoscene_kiln SOURCES ApplicationContext.cpp
  DEPS velmora_minigame_state velmora_text qeth_text)
