velmora_bench(bench_model3d SOURCES Model3DBench.cpp ../../tests/engine/3d/ModelFileWriter.cpp
  DEPS kiln_3d kiln_director kiln_backend_metal platform_metal PNG::PNG)
