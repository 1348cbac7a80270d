# Audio: the front end with its instance limits, the OpenAL implementation and its sweep, the audio
# cache, players with their streaming threads, the decoders, the audio workers and the session handling.
velmora_library(kiln_audio
  SOURCES
    AudioEngine.cpp
    AudioEngineImpl.cpp
    AudioCache.cpp
    AudioPlayer.cpp
    AudioDecoder.cpp
    AudioDecoderEXT.cpp
    AudioDecoderOgg.cpp
    AudioEngineSessionHandler.cpp
  DEPS kiln_platform kiln_runtime kiln_core platform_openal platform_avfoundation platform_foundation
    platform_uikit platform_uiscreen tsl::robin_map Threads::Threads
  PRIVATE_DEPS PkgConfig::VORBISFILE PkgConfig::SNDFILE PkgConfig::MPG123
  # The director's scheduler and pause state, through engine/base/Director.h.
  UPWARD_DEPS kiln_director)
