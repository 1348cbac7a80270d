velmora_fuzz_target(fnt_reader SOURCES FntReaderFuzz.cpp DEPS kiln_text kiln_director)
