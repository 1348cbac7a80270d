# The sound and music interfaces, free of the engine.
velmora_library(qeth_sound INTERFACE SOURCES IPlayer.h ISource.h IMusic.h)
