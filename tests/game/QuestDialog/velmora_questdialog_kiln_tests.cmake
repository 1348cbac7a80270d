velmora_tests(velmora_questdialog_kiln_tests
  SOURCES ListSourcesTests.cpp ItemComponentsTests.cpp
  DEPS velmora_questdialog_kiln velmora_scene_context velmora_model velmora_kiln velmora_text qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The rows and the layer load the layouts of the bundle the build makes.
if(TARGET velmora_questdialog_kiln_tests)
  velmora_needs_bundle(velmora_questdialog_kiln_tests)
  target_compile_definitions(velmora_questdialog_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
