velmora_tests(kiln_startup_tests SOURCES StartupTests.cpp DamageTests.cpp
  DEPS kiln_startup kiln_2d kiln_image kiln_backend_metal platform_metal)
