velmora_tests(kiln_renderer_tests
  SOURCES
    TextureTests.cpp
    TextureAtlasTests.cpp
    TextureCacheTests.cpp
    TextureCubeTests.cpp
  DEPS kiln_renderer kiln_director PNG::PNG)
