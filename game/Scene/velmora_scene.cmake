# The engine-free half of the scene framework: the back-action chain and the screens' locations.
velmora_library(velmora_scene
  SOURCES BackAction.cpp
  DEPS velmora_base qeth_system)
