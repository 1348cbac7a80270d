velmora_tests(velmora_deathyearsdialog_kiln_tests SOURCES AlertLayerTests.cpp
  DEPS velmora_deathyearsdialog_kiln velmora_scene_context velmora_settings_context velmora_application
    velmora_text qeth_kilnstudio qeth_system kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_foundation platform_filesystem)

# The warning loads the layout of the bundle the build makes.
if(TARGET velmora_deathyearsdialog_kiln_tests)
  velmora_needs_bundle(velmora_deathyearsdialog_kiln_tests)
  target_compile_definitions(velmora_deathyearsdialog_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
