velmora_tests(velmora_balanceinfoscene_kiln_tests SOURCES BalanceScreenTests.cpp
  DEPS velmora_balanceinfoscene_kiln velmora_scene_context velmora_settings_context velmora_application
    velmora_text qeth_kilnstudio qeth_system kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_foundation platform_filesystem)

# The section loads the layouts of the bundle the build makes.
if(TARGET velmora_balanceinfoscene_kiln_tests)
  velmora_needs_bundle(velmora_balanceinfoscene_kiln_tests)
  target_compile_definitions(velmora_balanceinfoscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
