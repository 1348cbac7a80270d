velmora_bench(bench_fonts SOURCES FontsBench.cpp DEPS kiln_ui kiln_text kiln_director platform_filesystem)
