velmora_tests(velmora_messagescene_kiln_tests
  SOURCES MessageSceneTests.cpp MessageSceneContextTests.cpp
  DEPS velmora_messagescene_kiln velmora_ads velmora_scene_context velmora_kiln velmora_text qeth_kilnstudio kiln_studio
    kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem)

# The dialogs load the layouts of the bundle the build makes.
if(TARGET velmora_messagescene_kiln_tests)
  velmora_needs_bundle(velmora_messagescene_kiln_tests)
  target_compile_definitions(velmora_messagescene_kiln_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
