velmora_tests(qeth_kilnstudio_tests
  SOURCES
    LayoutComponentTests.cpp
    ExtendedWidgetTests.cpp
    NodeLoaderTests.cpp
    AnimationTests.cpp
    AnimatedButtonTests.cpp
  DEPS qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director)
