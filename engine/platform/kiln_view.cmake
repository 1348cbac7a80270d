# The engine's view: design resolution, viewport and the platform's touches turned into touch events
# for the director's dispatcher; it draws scenes through their cameras.
velmora_library(kiln_view
  SOURCES GLView.cpp
  DEPS kiln_2d kiln_events kiln_runtime kiln_math kiln_core platform_uikit
  UPWARD_DEPS kiln_director)
