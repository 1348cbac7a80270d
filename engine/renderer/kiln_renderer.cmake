# The renderer and the textures: 2D textures, the texture atlas, the texture cache with its loader thread,
# cube textures and HSV shading, filled from decoded images through the backend.
velmora_library(kiln_renderer
  SOURCES
    Renderer.cpp
    Texture2D.cpp
    TextureAtlas.cpp
    TextureCache.cpp
  DEPS kiln_backend kiln_backend_metal kiln_image kiln_pixelformat kiln_device kiln_runtime kiln_core
  UPWARD_DEPS kiln_director)
