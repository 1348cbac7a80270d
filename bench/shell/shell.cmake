velmora_bench(bench_shell SOURCES ShellBench.cpp
  DEPS velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal platform_metal)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_shell)
  velmora_needs_bundle(bench_shell)
  target_compile_definitions(bench_shell PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
