velmora_tests(platform_spine_tests
  SOURCES
    AtlasTests.cpp
    ReaderTests.cpp
    SkeletonTests.cpp
    AnimationStateTests.cpp
  DEPS platform_spine)
