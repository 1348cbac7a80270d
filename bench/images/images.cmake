velmora_bench(bench_images SOURCES ImageBench.cpp DEPS kiln_image kiln_runtime platform_metal velmora_astcenc PNG::PNG JPEG::JPEG)
