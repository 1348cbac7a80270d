velmora_tests(velmora_findgirl_tests
  SOURCES FindGirlTests.cpp
  DEPS velmora_findgirl velmora_minigame_state velmora_storage)
