velmora_library(platform_uiscreen SOURCES Screen.cpp)
