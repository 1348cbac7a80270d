velmora_bench(bench_widgets SOURCES WidgetsBench.cpp DEPS kiln_ui kiln_director)
