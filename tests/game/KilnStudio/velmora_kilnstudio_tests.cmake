velmora_tests(velmora_kilnstudio_tests
  SOURCES HandlerArgumentsTests.cpp SideLayoutTests.cpp LayoutNodesTests.cpp BackgroundsTests.cpp
  DEPS velmora_kilnstudio kiln_backend_metal kiln_director)
