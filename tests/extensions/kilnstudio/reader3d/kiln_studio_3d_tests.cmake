velmora_tests(kiln_studio_3d_tests
  SOURCES
    Readers3DTests.cpp
    Particle3DReaderTests.cpp
    ../../../engine/3d/ModelFileWriter.cpp
  DEPS kiln_studio_3d kiln_studio_tools kiln_studio kiln_3d kiln_director kiln_backend_metal PNG::PNG
    pugixml::pugixml)
