velmora_tests(velmora_testersdialog_kiln_tests
  SOURCES TestersDialogTests.cpp
  DEPS velmora_testersdialog_kiln velmora_statistics_reporters velmora_statistics_state velmora_fullversion
    velmora_scene_context velmora_kiln velmora_text velmora_settings_context velmora_offers velmora_dailychallenge2
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    platform_foundation)

# The dialog loads the layout of the bundle the build makes.
if(TARGET velmora_testersdialog_kiln_tests)
  velmora_needs_bundle(velmora_testersdialog_kiln_tests)
  target_compile_definitions(velmora_testersdialog_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
