velmora_tests(velmora_fullversion_kiln_tests
  SOURCES GameLoopExecutorTests.cpp MusicComponentTests.cpp DevelopmentInstrumentsTests.cpp
    CurrentCharacterComponentTests.cpp ApplicationSoundContextTests.cpp PlayThroughBindingsTests.cpp
  DEPS velmora_fullversion_kiln velmora_kiln qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal PNG::PNG)
