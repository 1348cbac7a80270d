velmora_tests(velmora_insurance_kiln_tests
  SOURCES LastChanceTests.cpp
  DEPS velmora_insurance_kiln velmora_scene_kiln velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio
    kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem qeth_system)

# The factory loads the dialog's layouts from the bundle the build makes.
if(TARGET velmora_insurance_kiln_tests)
  velmora_needs_bundle(velmora_insurance_kiln_tests)
  target_compile_definitions(velmora_insurance_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
