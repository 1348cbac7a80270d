velmora_bench(bench_handlers SOURCES HandlerListBench.cpp ../support/CountingAllocator.cpp DEPS velmora_base)
