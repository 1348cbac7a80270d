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
    SpriteTests.cpp
    SpriteBatchNodeTests.cpp
    ProgressTimerTests.cpp
    LayerColorTests.cpp
    AtlasNodeTests.cpp
    SpriteDrawTests.cpp
  DEPS kiln_2d kiln_director PkgConfig::XXHASH PNG::PNG)
