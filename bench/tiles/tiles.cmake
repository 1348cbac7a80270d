velmora_bench(bench_tiles SOURCES TilesBench.cpp DEPS kiln_2d kiln_director ZLIB::ZLIB)
