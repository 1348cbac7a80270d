velmora_tests(velmora_depositscene_kiln_tests SOURCES BankScreenTests.cpp
  DEPS velmora_depositscene_kiln velmora_scene_context velmora_settings_context velmora_text qeth_kilnstudio
    qeth_system kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_foundation
    platform_filesystem)

# The screen loads the layouts of the bundle the build makes.
if(TARGET velmora_depositscene_kiln_tests)
  velmora_needs_bundle(velmora_depositscene_kiln_tests)
  target_compile_definitions(velmora_depositscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
