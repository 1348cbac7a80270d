velmora_bench(bench_store SOURCES StoreBench.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_storescene_kiln velmora_store velmora_scene_context velmora_settings velmora_text
    kiln_ui kiln_director kiln_backend_metal platform_metal)
# The screen benchmark loads the layouts of the bundle the build makes.
if(TARGET bench_store)
  velmora_needs_bundle(bench_store)
  target_compile_definitions(bench_store PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
