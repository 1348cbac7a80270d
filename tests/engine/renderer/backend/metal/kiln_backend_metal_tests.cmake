velmora_tests(kiln_backend_metal_tests
  SOURCES
    BackendMTLTests.cpp
  DEPS kiln_backend_metal kiln_backend PNG::PNG)
