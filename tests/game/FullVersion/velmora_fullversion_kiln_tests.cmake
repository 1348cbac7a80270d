velmora_tests(velmora_fullversion_kiln_tests
  SOURCES ApplicationContextTests.cpp
  DEPS velmora_fullversion_kiln velmora_text kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The scene context under the full game's objects loads the layouts of the bundle the build makes.
if(TARGET velmora_fullversion_kiln_tests)
  add_dependencies(velmora_fullversion_kiln_tests velmora_resources)
  target_compile_definitions(velmora_fullversion_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
