velmora_tests(kiln_renderer_tests
  SOURCES
    RenderCommandTests.cpp
    RendererTests.cpp
    MaterialTests.cpp
    RendererPixelTests.cpp
    TextureTests.cpp
    TextureAtlasTests.cpp
    TextureCacheTests.cpp
    TextureCubeTests.cpp
    TextureSlotProgramsTests.cpp
    ShareKeysTests.cpp
  DEPS kiln_renderer kiln_director kiln_backend_metal kiln_backend PNG::PNG)
