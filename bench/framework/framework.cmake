velmora_bench(bench_framework SOURCES FrameworkBench.cpp DEPS qeth_text)
velmora_bench(bench_framework_kiln SOURCES KilnBench.cpp NodeLoaderBench.cpp
  DEPS qeth_kiln qeth_kilnstudio kiln_studio kiln_backend_metal PNG::PNG)
