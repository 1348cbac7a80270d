velmora_bench(bench_framework SOURCES FrameworkBench.cpp DEPS qeth_text)
velmora_bench(bench_framework_kiln SOURCES KilnBench.cpp DEPS qeth_kiln kiln_backend_metal PNG::PNG)
