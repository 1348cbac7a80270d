# The money clicker's rules and its tie to the mini-game record.
velmora_library(velmora_rurirodescene SOURCES GameManager.cpp Context.cpp
  DEPS velmora_minigame_state velmora_model velmora_settings velmora_settings_context qeth_system)
