velmora_tests(qeth_kiln_tests
  SOURCES
    AudioEngineSoundPlayerTests.cpp
    PlainAudioEngineMusicTests.cpp
    SchedulerTests.cpp
    ComponentTests.cpp
    NodeUtilsTests.cpp
    BoxLayoutTests.cpp
    KeyboardHandlerTests.cpp
    TileSpriteTests.cpp
    SpriteAtlasTests.cpp
    NodeFactoryTests.cpp
  DEPS qeth_kiln kiln_ui kiln_backend_metal kiln_audio kiln_director PkgConfig::SNDFILE PNG::PNG)
