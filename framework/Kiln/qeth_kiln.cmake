# The framework's engine-bound half: the sound player and the music player over the engine's audio.
velmora_library(qeth_kiln
  SOURCES
    AudioEngineSoundPlayer.cpp
    PlainAudioEngineMusic.cpp
  DEPS qeth_sound velmora_base kiln_audio kiln_director kiln_runtime)
