velmora_tests(velmora_dailybonusscene_kiln_tests SOURCES DailyBonusSceneTests.cpp DialogTests.cpp
  DEPS velmora_dailybonusscene_kiln velmora_settings_context velmora_text velmora_scene_context velmora_kiln
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_dailybonusscene_kiln_tests)
  velmora_needs_bundle(velmora_dailybonusscene_kiln_tests)
  target_compile_definitions(velmora_dailybonusscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
