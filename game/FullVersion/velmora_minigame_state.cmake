# The mini-games' saved record ("MinigameKey").
velmora_library(velmora_minigame_state SOURCES MinigameState.cpp DEPS velmora_storage velmora_model)
