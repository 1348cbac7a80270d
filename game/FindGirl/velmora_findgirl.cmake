# The card game's rules, its deck and the context through which it changes the play-through.
velmora_library(velmora_findgirl SOURCES Game.cpp DEPS velmora_minigame_state velmora_model qeth_text qeth_utils kiln_core)
