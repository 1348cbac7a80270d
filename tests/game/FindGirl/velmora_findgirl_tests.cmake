velmora_tests(velmora_findgirl_tests
  SOURCES FindGirlTests.cpp
  DEPS velmora_findgirl velmora_minigame_state velmora_storage)
velmora_tests(velmora_card_game_context_tests
  SOURCES CardGameContextTests.cpp
  DEPS velmora_minigames_features velmora_model velmora_minigame_state)

velmora_tests(velmora_findgirl_kiln_tests
  SOURCES CardScreenTests.cpp
  DEPS velmora_findgirl_kiln velmora_scene_context velmora_fullversion velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The screen loads the layouts of the bundle the build makes.
if(TARGET velmora_findgirl_kiln_tests)
  velmora_needs_bundle(velmora_findgirl_kiln_tests)
  target_compile_definitions(velmora_findgirl_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
