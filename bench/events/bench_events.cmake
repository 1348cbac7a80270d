velmora_bench(bench_events SOURCES EventsBench.cpp DEPS kiln_director)
