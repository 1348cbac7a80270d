velmora_tests(velmora_mainscene_kiln_tests
  SOURCES ProgressBarsTests.cpp PanelsTests.cpp BindNodeLoaderTests.cpp MainLayoutTests.cpp
  DEPS velmora_mainscene_kiln velmora_scene_context velmora_settings_context velmora_text_bindings kiln_director kiln_backend_metal
       kiln_studio kiln_studio_timeline platform_filesystem)

# The main layout's test loads the bundle the build makes.
if(TARGET velmora_mainscene_kiln_tests)
  velmora_needs_bundle(velmora_mainscene_kiln_tests)
  target_compile_definitions(velmora_mainscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
