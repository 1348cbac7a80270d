velmora_tests(velmora_loadgamescene_kiln_tests
  SOURCES ConfirmDialogTests.cpp
  DEPS velmora_loadgamescene_kiln velmora_scene_context velmora_fullversion velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_loadgamescene_kiln_tests)
  velmora_needs_bundle(velmora_loadgamescene_kiln_tests)
  target_compile_definitions(velmora_loadgamescene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
