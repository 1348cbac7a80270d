velmora_tests(kiln_startup_tests SOURCES StartupTests.cpp DEPS kiln_startup kiln_2d kiln_image)
