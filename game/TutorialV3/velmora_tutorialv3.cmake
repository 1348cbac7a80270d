# The main tutorial's progress, as the game model reads it, over its stages (game/Tutorial), and what the
# items screen hands the cells it builds while the tutorial runs.
velmora_library(velmora_tutorialv3 SOURCES Progress.cpp Feature.h ItemInserter.h
  DEPS velmora_tutorial velmora_base velmora_storage kiln_core)
