velmora_bench(bench_studio SOURCES StudioLoaderBench.cpp ../support/CountingAllocator.cpp DEPS kiln_studio kiln_director)
