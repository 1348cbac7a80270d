velmora_fuzz_target(spine_json SOURCES SpineJsonFuzz.cpp DEPS platform_spine)
