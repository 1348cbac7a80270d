velmora_bench(bench_framework SOURCES FrameworkBench.cpp DEPS qeth_text)
