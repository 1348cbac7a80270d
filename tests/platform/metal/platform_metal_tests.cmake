velmora_tests(platform_metal_tests SOURCES RecordingTests.cpp GLTests.cpp DEPS platform_metal)
