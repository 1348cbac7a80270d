# The engine's start-up: a director with a view of a given kind and size, the file layer's folders,
# frames stepped or run by the display, frames read back to PNG, and the shutdown in order. Programs,
# benchmarks, fuzz targets and the tests' fixtures start the engine through it.
velmora_library(kiln_startup
  SOURCES Startup.cpp
  DEPS kiln_director kiln_view kiln_2d kiln_renderer kiln_backend_metal kiln_backend kiln_image kiln_platform
    kiln_runtime kiln_core platform_uikit platform_metal platform_uiscreen platform_filesystem)
