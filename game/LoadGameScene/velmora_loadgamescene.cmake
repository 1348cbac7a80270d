# The entry of a saved game in the game lists.
velmora_library(velmora_loadgamescene INTERFACE SOURCES Game.h DEPS velmora_model velmora_utils)
