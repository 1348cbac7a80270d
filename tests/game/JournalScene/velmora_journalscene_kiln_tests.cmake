velmora_tests(velmora_journalscene_kiln_tests
  SOURCES JournalDialogTests.cpp
  DEPS velmora_journalscene_kiln velmora_fullversion_kiln velmora_composition velmora_scene_context velmora_model velmora_kiln
    velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal
    platform_filesystem)

# The dialog and its rows load the layouts of the bundle the build makes.
if(TARGET velmora_journalscene_kiln_tests)
  velmora_needs_bundle(velmora_journalscene_kiln_tests)
  target_compile_definitions(velmora_journalscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
