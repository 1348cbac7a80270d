velmora_tests(velmora_rateapp_tests
  SOURCES RateAppTests.cpp RateAppFeaturesTests.cpp
  DEPS velmora_rateapp velmora_minigames_features velmora_fullversion velmora_settings_context velmora_storage
    platform_foundation)

velmora_tests(velmora_rateapp_kiln_tests
  SOURCES RateAppDialogTests.cpp
  DEPS velmora_rateapp_kiln velmora_minigames_features velmora_scene_context velmora_fullversion velmora_kiln
    velmora_settings_context velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_filesystem platform_foundation)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_rateapp_kiln_tests)
  velmora_needs_bundle(velmora_rateapp_kiln_tests)
  target_compile_definitions(velmora_rateapp_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
