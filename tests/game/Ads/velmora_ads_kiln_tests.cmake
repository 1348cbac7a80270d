velmora_tests(velmora_ads_kiln_tests
  SOURCES AdsFeaturesTests.cpp
  DEPS velmora_ads_kiln velmora_gdpr_idfa velmora_character velmora_application_state velmora_fullversion_kiln velmora_scene_context velmora_scene_kiln velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    PNG::PNG)

# The ads' dialogs and banner load the layouts of the bundle the build makes.
if(TARGET velmora_ads_kiln_tests)
  velmora_needs_bundle(velmora_ads_kiln_tests)
  target_compile_definitions(velmora_ads_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
