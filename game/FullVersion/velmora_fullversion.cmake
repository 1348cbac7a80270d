# The per-game records of the composition that the game model's saved record needs.
velmora_library(velmora_fullversion SOURCES GameState.cpp ModelContexts.cpp DEPS velmora_model)
