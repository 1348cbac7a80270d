# The main tutorial's stages, saved record and progress, as the game model reads them, and the main
# tutorial as the tester instruments use it.
velmora_library(velmora_tutorialv3 SOURCES Stage.cpp State.cpp Progress.cpp Context.h ITutorialContext.h
  DEPS velmora_base velmora_storage kiln_core)
