velmora_bench(bench_model SOURCES ModelBench.cpp DEPS velmora_model)
