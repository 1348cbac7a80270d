velmora_tests(velmora_rurirodescene_tests
  SOURCES GameManagerTests.cpp
  DEPS velmora_rurirodescene velmora_minigame_state velmora_model velmora_settings_context velmora_storage
    platform_foundation qeth_system)
