velmora_tests(velmora_scene_tests SOURCES BackActionTests.cpp ItemFocusTests.cpp LocationTests.cpp DEPS velmora_scene)
velmora_tests(velmora_scene_kiln_tests
  SOURCES PresenterTests.cpp StackTests.cpp BackActionHandlerTests.cpp DialogsTests.cpp ActivityIndicatorTests.cpp
    ScreenMemoryTests.cpp
  DEPS velmora_scene_kiln velmora_kiln qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal PNG::PNG)
