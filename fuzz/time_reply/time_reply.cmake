velmora_fuzz_target(time_reply SOURCES TimeReplyFuzz.cpp DEPS platform_http)
