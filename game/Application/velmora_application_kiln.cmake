# The service container's constructor: the platform's pieces, the engine's sound, music and scheduler.
velmora_library(velmora_application_kiln
  SOURCES ApplicationContext.cpp MainThreadQueue.cpp
  DEPS velmora_application velmora_text qeth_kiln qeth_system)
