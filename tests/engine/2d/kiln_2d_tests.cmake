velmora_tests(kiln_2d_tests
  SOURCES
    NodeTreeTests.cpp
    NodeTransformTests.cpp
  DEPS kiln_2d kiln_director PkgConfig::XXHASH)
