# The renderer with its render commands, materials and stencil clipping, and the textures with their
# cache, filled from decoded images.
velmora_library(kiln_renderer
  SOURCES
    CallbackCommand.cpp
    CustomCommand.cpp
    GroupCommand.cpp
    MeshCommand.cpp
    QuadCommand.cpp
    RenderCommand.cpp
    Renderer.cpp
    TextureCache.cpp
    TrianglesCommand.cpp
  DEPS kiln_backend kiln_image kiln_pixelformat kiln_runtime kiln_math kiln_core PkgConfig::XXHASH)
