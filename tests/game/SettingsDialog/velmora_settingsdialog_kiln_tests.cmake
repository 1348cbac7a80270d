velmora_tests(velmora_settingsdialog_kiln_tests
  SOURCES SettingsDialogTests.cpp SupportTests.cpp
  DEPS velmora_settingsdialog_kiln velmora_composition velmora_scene_context velmora_fullversion velmora_kiln
    velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal
    platform_filesystem platform_foundation)

# The dialogs load the layouts of the bundle the build makes.
if(TARGET velmora_settingsdialog_kiln_tests)
  velmora_needs_bundle(velmora_settingsdialog_kiln_tests)
  target_compile_definitions(velmora_settingsdialog_kiln_tests PRIVATE
    VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
