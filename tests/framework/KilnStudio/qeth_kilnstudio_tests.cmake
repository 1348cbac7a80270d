velmora_tests(qeth_kilnstudio_tests
  SOURCES
    LayoutComponentTests.cpp
    ExtendedWidgetTests.cpp
    NodeLoaderTests.cpp
  DEPS qeth_kilnstudio kiln_studio kiln_ui kiln_director)
