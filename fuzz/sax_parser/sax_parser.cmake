velmora_fuzz_target(sax_parser SOURCES SaxParserFuzz.cpp DEPS kiln_platform)
