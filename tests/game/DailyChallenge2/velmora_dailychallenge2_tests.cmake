velmora_tests(velmora_dailychallenge2_tests SOURCES DailyChallenge2Tests.cpp DEPS velmora_dailychallenge2)
velmora_tests(velmora_dailychallenge2_kiln_tests LONG SOURCES ScreenTests.cpp
  DEPS velmora_dailychallenge2_kiln velmora_scene_context velmora_text velmora_kiln qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The screens load the layouts of the bundle the build makes.
if(TARGET velmora_dailychallenge2_kiln_tests)
  velmora_needs_bundle(velmora_dailychallenge2_kiln_tests)
  target_compile_definitions(velmora_dailychallenge2_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
