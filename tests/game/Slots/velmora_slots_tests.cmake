velmora_tests(velmora_slots_tests
  SOURCES SlotsTests.cpp BetsTests.cpp
  DEPS velmora_slots velmora_minigame_state velmora_model velmora_storage platform_foundation qeth_system qeth_utils)
