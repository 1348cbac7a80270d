velmora_tests(velmora_startscene_kiln_tests
  SOURCES StratSceneOneCharFactoryTests.cpp
  DEPS velmora_startscene_kiln velmora_fullversion velmora_scene_context velmora_gdpr_idfa velmora_character
    velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director
    kiln_backend_metal platform_filesystem PNG::PNG)

# The screen loads the layouts of the bundle the build makes.
if(TARGET velmora_startscene_kiln_tests)
  velmora_needs_bundle(velmora_startscene_kiln_tests)
  target_compile_definitions(velmora_startscene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
