velmora_bench(bench_core SOURCES CoreBench.cpp DEPS kiln_core)
