velmora_tests(velmora_pausedialog_tests
  SOURCES PauseContextTests.cpp
  DEPS velmora_pausedialog_kiln velmora_fullversion velmora_ads velmora_storage platform_foundation)

velmora_tests(velmora_pausedialog_kiln_tests
  SOURCES PauseDialogTests.cpp
  DEPS velmora_pausedialog_kiln velmora_scene_context velmora_scene_kiln velmora_kiln velmora_text qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_pausedialog_kiln_tests)
  velmora_needs_bundle(velmora_pausedialog_kiln_tests)
  target_compile_definitions(velmora_pausedialog_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
