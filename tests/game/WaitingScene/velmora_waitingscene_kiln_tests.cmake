velmora_tests(velmora_waitingscene_kiln_tests
  SOURCES WaitingSceneTests.cpp
  DEPS velmora_waitingscene_kiln velmora_slots velmora_storescene velmora_minigame_state velmora_scene_context
    velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_filesystem platform_foundation)

# The layer loads the layout of the bundle the build makes.
if(TARGET velmora_waitingscene_kiln_tests)
  velmora_needs_bundle(velmora_waitingscene_kiln_tests)
  target_compile_definitions(velmora_waitingscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
