# The casino's application-scope context.
velmora_library(velmora_casinoscene_kiln SOURCES ApplicationContext.cpp
  DEPS velmora_application velmora_minigameinfoscene_kiln velmora_kiln velmora_text kiln_2d)
