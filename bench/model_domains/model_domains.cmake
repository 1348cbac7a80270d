velmora_bench(bench_model_domains SOURCES DomainsBench.cpp ../support/CountingAllocator.cpp DEPS velmora_model)
