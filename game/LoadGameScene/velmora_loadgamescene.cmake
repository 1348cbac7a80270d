# The entry of a saved game in the game lists, and the summary the replace-game confirmation shows.
velmora_library(velmora_loadgamescene INTERFACE SOURCES Game.h GameInfo.h DEPS velmora_model velmora_utils)
