# The main tutorial's progress, as the game model reads it, over its stages (game/Tutorial).
velmora_library(velmora_tutorialv3 SOURCES Progress.cpp Feature.h
  DEPS velmora_tutorial velmora_base velmora_storage kiln_core)
