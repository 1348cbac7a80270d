# The engine's view: design resolution, viewport and the platform's touches turned into touch events
# for the director's dispatcher; it draws scenes through their cameras. With it the application object,
# the display link's driver of the main loop and the platform's view over platform/uikit.
velmora_library(kiln_view
  SOURCES
    Application.cpp
    GLView.cpp
    apple/DirectorCaller.cpp
    apple/GLViewImpl.cpp
  DEPS kiln_2d kiln_backend_metal kiln_renderer kiln_events kiln_runtime kiln_math kiln_core
    platform_uikit platform_foundation platform_uiscreen platform_metal
  UPWARD_DEPS kiln_director)
