velmora_tests(kiln_backend_metal_tests
  SOURCES
    BackendMTLTests.cpp
    GLPixelTests.cpp
    ShaderTranslationCacheTests.cpp
  DEPS kiln_backend_metal kiln_backend kiln_image PNG::PNG)
