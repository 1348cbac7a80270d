velmora_bench(bench_toolkit SOURCES ToolkitBench.cpp ../support/CountingAllocator.cpp
  DEPS velmora_kiln qeth_kiln kiln_ui kiln_2d kiln_director kiln_backend_metal platform_metal)
