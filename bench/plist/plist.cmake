velmora_bench(bench_plist SOURCES PlistBench.cpp DEPS kiln_platform pugixml::pugixml)
