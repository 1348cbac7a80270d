velmora_fuzz_target(utf_convert SOURCES UtfConvertFuzz.cpp DEPS kiln_core)
