# The previews of saved games, which the start and game-over screens show: a game's record read into the
# game-over screen's record.
velmora_library(velmora_gamepreview SOURCES GamePreviewComposer.cpp
  DEPS velmora_fullversion velmora_gameoverscene velmora_loadgamescene velmora_model velmora_settings)
