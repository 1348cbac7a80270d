velmora_tests(velmora_text_bindings_tests
  SOURCES TextBindingsTests.cpp
  DEPS velmora_text_bindings kiln_director platform_filesystem)
