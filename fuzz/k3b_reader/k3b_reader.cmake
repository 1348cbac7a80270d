velmora_fuzz_target(k3b_reader SOURCES K3bReaderFuzz.cpp DEPS kiln_3d)
