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
    DrawNodeTests.cpp
    DrawNodePixelTests.cpp
    SpriteTests.cpp
    QuadPoolTests.cpp
    SpriteBatchNodeTests.cpp
    ProgressTimerTests.cpp
    LayerColorTests.cpp
    AtlasNodeTests.cpp
    LabelAtlasTests.cpp
    SpritePixelTests.cpp
    DirectorStatsPixelTests.cpp
    ClippingNodeTests.cpp
    RenderTextureTests.cpp
    SkyBoxBrushTests.cpp
    ProgressLayerPixelTests.cpp
    SpriteDrawTests.cpp
    HsvShadingTests.cpp
    TMXMapInfoTests.cpp
    TMXExampleMapsTests.cpp
    LightTests.cpp
    ParticleSystemTests.cpp
    FastTMXLayerTests.cpp
    ParticlePixelTests.cpp
    TileMapPixelTests.cpp
  DEPS kiln_2d kiln_director kiln_backend_metal PkgConfig::XXHASH PNG::PNG pugixml::pugixml ZLIB::ZLIB
  SEPARATE "*TiledExamples*")

# The map editor's example maps, unpacked from its Debian package by a set-up step of the test command.
if(VELMORA_TESTS)
  set(tiled_examples ${CMAKE_BINARY_DIR}/tiled-examples)
  add_test(NAME tiled_examples.fetch
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/fetch-tiled-examples.sh ${tiled_examples})
  set_tests_properties(tiled_examples.fetch PROPERTIES FIXTURES_SETUP tiled_examples LABELS unit)
  gtest_discover_tests(kiln_2d_tests ${VELMORA_TEST_DISCOVERY} TEST_FILTER "*TiledExamples*"
    PROPERTIES LABELS unit FIXTURES_REQUIRED tiled_examples
      ENVIRONMENT "VELMORA_TILED_EXAMPLES=${tiled_examples}")
endif()
