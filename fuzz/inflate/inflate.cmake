velmora_fuzz_target(inflate SOURCES InflateFuzz.cpp DEPS kiln_compression)
