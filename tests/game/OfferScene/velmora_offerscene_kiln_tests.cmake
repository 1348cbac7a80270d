velmora_tests(velmora_offerscene_kiln_tests SOURCES OfferScreensTests.cpp
  DEPS velmora_offerscene_kiln velmora_scene_context velmora_settings_context velmora_text qeth_kilnstudio
    qeth_system kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_foundation
    platform_filesystem)

# The screens load the layouts of the bundle the build makes.
if(TARGET velmora_offerscene_kiln_tests)
  velmora_needs_bundle(velmora_offerscene_kiln_tests)
  target_compile_definitions(velmora_offerscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
