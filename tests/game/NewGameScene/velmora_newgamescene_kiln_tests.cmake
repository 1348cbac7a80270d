velmora_tests(velmora_newgamescene_kiln_tests
  SOURCES NameGeneratorTests.cpp NewGameScreenTests.cpp ApplicationScreensTests.cpp
  DEPS velmora_newgamescene_kiln velmora_gameoverscene_kiln velmora_fullversion velmora_application_state
    velmora_scene_context velmora_scene_kiln velmora_character velmora_kiln velmora_text qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

# The screen loads the layouts of the bundle the build makes.
if(TARGET velmora_newgamescene_kiln_tests)
  velmora_needs_bundle(velmora_newgamescene_kiln_tests)
  target_compile_definitions(velmora_newgamescene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
