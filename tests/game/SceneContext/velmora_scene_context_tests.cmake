velmora_tests(velmora_scene_context_tests
  SOURCES SceneContextTests.cpp SceneContextPixelTests.cpp
  DEPS velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The scene context loads the layouts of the bundle the build makes.
if(TARGET velmora_scene_context_tests)
  velmora_needs_bundle(velmora_scene_context_tests)
  target_compile_definitions(velmora_scene_context_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
