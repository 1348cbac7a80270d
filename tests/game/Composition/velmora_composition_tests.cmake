velmora_tests(velmora_composition_tests
  SOURCES CompositionRootTests.cpp CompletenessTests.cpp
  DEPS velmora_composition velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui
    kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

# The composition loads the layouts of the bundle the build makes.
if(TARGET velmora_composition_tests)
  velmora_needs_bundle(velmora_composition_tests)
  target_compile_definitions(velmora_composition_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
