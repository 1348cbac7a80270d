velmora_tests(velmora_character_tests
  SOURCES CharacterTests.cpp
  DEPS velmora_character velmora_kiln qeth_kiln kiln_2d kiln_director kiln_backend_metal PNG::PNG)
