velmora_bench(bench_tiles SOURCES TilesBench.cpp DEPS kiln_2d kiln_director kiln_backend_metal PNG::PNG ZLIB::ZLIB)
