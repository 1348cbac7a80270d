# The record the game-over screen shows; the composition fills it.
velmora_library(velmora_gameoverscene INTERFACE SOURCES GameInfo.h DEPS velmora_model)
