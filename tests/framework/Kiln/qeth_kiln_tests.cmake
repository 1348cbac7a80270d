velmora_tests(qeth_kiln_tests
  SOURCES
    AudioEngineSoundPlayerTests.cpp
    PlainAudioEngineMusicTests.cpp
  DEPS qeth_kiln kiln_audio kiln_director PkgConfig::SNDFILE)
