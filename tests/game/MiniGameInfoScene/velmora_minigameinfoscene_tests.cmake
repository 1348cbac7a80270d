velmora_tests(velmora_minigameinfoscene_kiln_tests
  SOURCES InfoPageTests.cpp
  DEPS velmora_minigameinfoscene_kiln velmora_casinoscene_kiln velmora_spinweel velmora_scene_context velmora_fullversion velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The page loads the layouts of the bundle the build makes.
if(TARGET velmora_minigameinfoscene_kiln_tests)
  velmora_needs_bundle(velmora_minigameinfoscene_kiln_tests)
  target_compile_definitions(velmora_minigameinfoscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
