# The main screen's vocabulary and the items context's badges over the full game's scene contexts, and the
# main screen's context over a play-through.
velmora_tests(velmora_mainscene_playthrough_tests
  SOURCES PlayThroughScreenTests.cpp MainSceneContextTests.cpp
  DEPS velmora_mainscene_kiln velmora_fullversion_kiln velmora_composition velmora_fullversion velmora_scene_context
    velmora_settings_context velmora_text_bindings kiln_director kiln_backend_metal kiln_studio kiln_studio_timeline
    platform_filesystem)

# The main layout's test loads the bundle the build makes.
if(TARGET velmora_mainscene_playthrough_tests)
  velmora_needs_bundle(velmora_mainscene_playthrough_tests)
  target_compile_definitions(velmora_mainscene_playthrough_tests PRIVATE
    VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
