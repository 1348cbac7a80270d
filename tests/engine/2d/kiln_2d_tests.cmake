velmora_tests(kiln_2d_tests
  SOURCES
    NodeTreeTests.cpp
    NodeTransformTests.cpp
    NodeLifecycleTests.cpp
    SceneCameraTests.cpp
    TweenFunctionTests.cpp
    ActionTests.cpp
    ActionManagerTests.cpp
    SpriteFrameTests.cpp
    HsvShadingTests.cpp
  DEPS kiln_2d kiln_director PkgConfig::XXHASH PNG::PNG)
