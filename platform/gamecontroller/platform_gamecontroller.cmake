velmora_library(platform_gamecontroller SOURCES GameController.cpp DEPS Threads::Threads)
