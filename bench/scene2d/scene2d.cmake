velmora_bench(bench_scene2d SOURCES SceneGraphBench.cpp DEPS kiln_2d kiln_director pugixml::pugixml)
