velmora_bench(bench_scene_contexts SOURCES SceneContextsBench.cpp ScreenDayTickBench.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_fullversion velmora_model velmora_settings_context velmora_remote
    velmora_mainscene_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal platform_metal)
# The day with the main screen loads the layout of the bundle the build makes.
if(TARGET bench_scene_contexts)
  velmora_needs_bundle(bench_scene_contexts)
  target_compile_definitions(bench_scene_contexts PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
