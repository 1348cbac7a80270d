velmora_tests(velmora_returnreward_tests
  SOURCES ReturnRewardTests.cpp
  DEPS velmora_returnreward velmora_storage platform_foundation qeth_system)

velmora_tests(velmora_returnreward_kiln_tests
  SOURCES ReturnRewardDialogTests.cpp
  DEPS velmora_returnreward_kiln velmora_minigames_features velmora_scene_context velmora_fullversion velmora_kiln
    velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal
    platform_filesystem)

# The dialog loads the layouts of the bundle the build makes.
if(TARGET velmora_returnreward_kiln_tests)
  velmora_needs_bundle(velmora_returnreward_kiln_tests)
  target_compile_definitions(velmora_returnreward_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
