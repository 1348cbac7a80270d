# The renderer and the textures with their cache, filled from decoded images.
velmora_library(kiln_renderer
  SOURCES
    Renderer.cpp
    TextureCache.cpp
  DEPS kiln_backend kiln_image kiln_pixelformat kiln_runtime kiln_core)
