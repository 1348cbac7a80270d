velmora_bench(bench_fonts SOURCES FontsBench.cpp DEPS kiln_ui kiln_text kiln_director kiln_backend_metal platform_filesystem PNG::PNG)
