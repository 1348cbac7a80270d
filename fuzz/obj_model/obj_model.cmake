velmora_fuzz_target(obj_model SOURCES ObjModelFuzz.cpp DEPS kiln_3d)
