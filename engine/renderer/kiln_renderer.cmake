# The renderer with its render commands, materials and stencil clipping, and the textures: 2D textures,
# the texture atlas, the texture cache with its loader thread, cube textures and HSV shading, filled from
# decoded images through the backend.
velmora_library(kiln_renderer
  SOURCES
    CallbackCommand.cpp
    CustomCommand.cpp
    GroupCommand.cpp
    Material.cpp
    MeshCommand.cpp
    Pass.cpp
    QuadCommand.cpp
    RenderCommand.cpp
    RenderState.cpp
    ShareKeys.cpp
    Renderer.cpp
    StencilStateManager.cpp
    Technique.cpp
    Texture2D.cpp
    TextureAtlas.cpp
    TextureCache.cpp
    TrianglesCommand.cpp
    TextureCube.cpp
    TextureSlotPrograms.cpp
    ../base/NinePatchImageParser.cpp
  DEPS kiln_backend kiln_backend_metal kiln_image kiln_pixelformat kiln_device kiln_runtime kiln_math kiln_core
    PkgConfig::XXHASH
  UPWARD_DEPS kiln_director)
