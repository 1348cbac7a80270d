velmora_bench(bench_texts SOURCES TextsBench.cpp DEPS velmora_text platform_filesystem)
