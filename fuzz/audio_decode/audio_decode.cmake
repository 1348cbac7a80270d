velmora_fuzz_target(audio_decode SOURCES AudioDecodeFuzz.cpp DEPS kiln_audio)
