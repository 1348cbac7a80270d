# The OpenAL calls of the audio engine, through one table tests can replace.
velmora_library(platform_openal SOURCES OpenAL.cpp DEPS PkgConfig::OPENAL)
