velmora_tests(velmora_dailychallenge_tests SOURCES DailyChallengeTests.cpp
  DEPS velmora_dailychallenge velmora_model qeth_scheduler_testing kiln_platform)
velmora_tests(velmora_dailychallenge_kiln_tests SOURCES ScreenTests.cpp DialogTests.cpp
  DEPS velmora_dailychallenge_kiln velmora_scene_context velmora_text velmora_kiln qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem qeth_scheduler_testing)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_dailychallenge_kiln_tests)
  velmora_needs_bundle(velmora_dailychallenge_kiln_tests)
  target_compile_definitions(velmora_dailychallenge_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
