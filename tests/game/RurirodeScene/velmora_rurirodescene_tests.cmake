velmora_tests(velmora_rurirodescene_tests
  SOURCES GameManagerTests.cpp
  DEPS velmora_rurirodescene velmora_minigame_state velmora_model velmora_settings_context velmora_storage
    platform_foundation qeth_system)

velmora_tests(velmora_rurirodescene_kiln_tests
  SOURCES RurirodeScreenTests.cpp
  DEPS velmora_rurirodescene_kiln velmora_scene_context velmora_fullversion velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The screen loads the layouts of the bundle the build makes.
if(TARGET velmora_rurirodescene_kiln_tests)
  velmora_needs_bundle(velmora_rurirodescene_kiln_tests)
  target_compile_definitions(velmora_rurirodescene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
