velmora_tests(velmora_garagedialog_kiln_tests
  SOURCES GarageScreenTests.cpp GarageContextTests.cpp
  DEPS velmora_garagedialog_kiln velmora_fullversion_kiln velmora_application_state velmora_scene_context velmora_scene_kiln velmora_kiln velmora_text velmora_model
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    PNG::PNG)

# The screens load the layouts of the bundle the build makes.
if(TARGET velmora_garagedialog_kiln_tests)
  velmora_needs_bundle(velmora_garagedialog_kiln_tests)
  target_compile_definitions(velmora_garagedialog_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
