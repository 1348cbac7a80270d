# The settings context that builds the game's tables, and the tower file read through the file layer.
velmora_library(velmora_settings_context SOURCES SettingsContext.cpp TowerSettingsFile.cpp
  DEPS velmora_settings kiln_platform)
