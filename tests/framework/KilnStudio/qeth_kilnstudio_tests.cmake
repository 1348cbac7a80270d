velmora_tests(qeth_kilnstudio_tests
  SOURCES
    LayoutComponentTests.cpp
    ExtendedWidgetTests.cpp
  DEPS qeth_kilnstudio kiln_ui kiln_director)
