velmora_library(platform_avkit SOURCES Player.cpp DEPS platform_uikit)
