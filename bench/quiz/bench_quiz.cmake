velmora_bench(bench_quiz SOURCES QuizBench.cpp
  DEPS velmora_dailychallenge2_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal
    platform_metal)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_quiz)
  velmora_needs_bundle(bench_quiz)
  target_compile_definitions(bench_quiz PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
