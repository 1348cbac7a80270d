velmora_fuzz_target(k3t_reader SOURCES K3tReaderFuzz.cpp DEPS kiln_3d)
