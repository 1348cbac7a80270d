velmora_bench(bench_runtime SOURCES SchedulerBench.cpp DEPS kiln_runtime)
