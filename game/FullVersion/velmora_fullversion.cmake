# The per-game record with its character and its factory, and the composition's engine-free rules.
velmora_library(velmora_fullversion SOURCES GameState.cpp GameFactory.cpp ModelContexts.cpp
  DEPS velmora_model velmora_statistics qeth_system)
