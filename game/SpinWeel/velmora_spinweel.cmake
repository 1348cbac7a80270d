# The spin wheel's application-scope context.
velmora_library(velmora_spinweel SOURCES ApplicationContext.cpp
  DEPS velmora_application velmora_minigameinfoscene_kiln velmora_text)
