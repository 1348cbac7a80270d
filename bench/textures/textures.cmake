velmora_bench(bench_textures SOURCES TexturesBench.cpp DEPS kiln_renderer kiln_director PNG::PNG)
