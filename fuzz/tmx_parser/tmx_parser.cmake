velmora_fuzz_target(tmx_parser SOURCES TmxParserFuzz.cpp DEPS kiln_2d kiln_director)
