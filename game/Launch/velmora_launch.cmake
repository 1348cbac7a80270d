# The launch screen, shown while the shared sprite sheets load.
velmora_library(velmora_launch_kiln
  SOURCES LauncherLayer.cpp
  DEPS velmora_model velmora_kiln kiln_2d kiln_director)
