velmora_tests(velmora_base_tests SOURCES HandlerListTests.cpp NameTableTests.cpp InstallTests.cpp DEPS velmora_base)
