velmora_bench(bench_mainscene SOURCES MainSceneBench.cpp
  DEPS velmora_mainscene_kiln velmora_scene_context velmora_text kiln_ui kiln_director kiln_backend_metal
    platform_metal)
velmora_reads_bundle(bench_mainscene)
