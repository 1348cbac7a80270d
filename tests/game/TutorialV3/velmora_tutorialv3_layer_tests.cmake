velmora_tests(velmora_tutorialv3_layer_tests
  SOURCES OverlayTests.cpp OverlayPixelTests.cpp
  DEPS velmora_tutorialv3_layer velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

# The overlays load the layouts of the bundle the build makes.
if(TARGET velmora_tutorialv3_layer_tests)
  velmora_needs_bundle(velmora_tutorialv3_layer_tests)
  target_compile_definitions(velmora_tutorialv3_layer_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()

velmora_tests(velmora_tutorialv3_kiln_tests LONG
  SOURCES ScriptTests.cpp ScriptManagerTests.cpp ContextTests.cpp StageScriptTests.cpp ItemComponentsTests.cpp
  DEPS velmora_tutorialv3_kiln velmora_scene_context velmora_kiln velmora_text velmora_model qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)
if(TARGET velmora_tutorialv3_kiln_tests)
  velmora_needs_bundle(velmora_tutorialv3_kiln_tests)
  target_compile_definitions(velmora_tutorialv3_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
