velmora_bench(bench_toolkit SOURCES ToolkitBench.cpp ../support/CountingAllocator.cpp
  DEPS velmora_kiln_context velmora_text_bindings velmora_text velmora_settings_context kiln_studio kiln_director
       kiln_backend_metal platform_metal platform_filesystem PNG::PNG)
