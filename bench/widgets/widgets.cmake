velmora_bench(bench_widgets SOURCES WidgetsBench.cpp ListViewBench.cpp DEPS kiln_ui kiln_director)
