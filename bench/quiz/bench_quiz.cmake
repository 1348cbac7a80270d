velmora_bench(bench_quiz SOURCES QuizBench.cpp
  DEPS velmora_dailychallenge2_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal
    platform_metal)
velmora_reads_bundle(bench_quiz)
