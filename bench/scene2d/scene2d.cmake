velmora_bench(bench_scene2d SOURCES SceneGraphBench.cpp SpriteTreeBench.cpp
  DEPS kiln_2d kiln_director kiln_backend_metal platform_metal pugixml::pugixml)
