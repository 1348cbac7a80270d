velmora_tests(kiln_backend_tests
  SOURCES
    PixelFormatConversionTests.cpp
    ProgramTests.cpp
  DEPS kiln_backend kiln_backend_metal kiln_image PNG::PNG PkgConfig::XXHASH)
