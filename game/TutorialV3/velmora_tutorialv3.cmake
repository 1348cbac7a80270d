# The main tutorial's stages, saved record and progress, as the game model reads them, and the query
# interface through which the rest of the game sees the tutorial.
velmora_library(velmora_tutorialv3 SOURCES Stage.cpp State.cpp Progress.cpp Feature.h ITutorialContext.h
  DEPS velmora_tutorial velmora_base velmora_storage kiln_core)
