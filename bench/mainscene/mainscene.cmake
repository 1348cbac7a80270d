velmora_bench(bench_mainscene SOURCES MainSceneBench.cpp
  DEPS velmora_mainscene_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal
    platform_metal)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_mainscene)
  velmora_needs_bundle(bench_mainscene)
  target_compile_definitions(bench_mainscene PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
