velmora_bench(bench_screens SOURCES GameOverBench.cpp
  DEPS velmora_gameoverscene_kiln velmora_fullversion velmora_scene_context velmora_text
    kiln_ui kiln_director kiln_backend_metal platform_metal)
# The benchmark loads the layouts of the bundle the build makes.
if(TARGET bench_screens)
  velmora_needs_bundle(bench_screens)
  target_compile_definitions(bench_screens PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
