velmora_tests(velmora_wishesscene_kiln_tests SOURCES WishesPageTests.cpp AlertSummaryTests.cpp
  DEPS velmora_wishesscene_kiln velmora_kiln velmora_scene_context velmora_settings_context velmora_application
    velmora_text qeth_kilnstudio qeth_system kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_foundation platform_filesystem)

# The page loads the layouts of the bundle the build makes.
if(TARGET velmora_wishesscene_kiln_tests)
  velmora_needs_bundle(velmora_wishesscene_kiln_tests)
  target_compile_definitions(velmora_wishesscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
