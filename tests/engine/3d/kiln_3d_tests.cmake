velmora_tests(kiln_3d_tests
  SOURCES
    ModelFileWriter.cpp
    BundleTests.cpp
    MeshRendererTests.cpp
    SimulationTests.cpp
  DEPS kiln_3d kiln_director kiln_backend_metal PNG::PNG)
