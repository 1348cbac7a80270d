# The main tutorial's overlays on the main screen: opening it with the tutorial layer, a frame with the
# shadow, the highlighter, the pointer and a message, and marker searches over large trees.
velmora_bench(bench_tutorial SOURCES TutorialBench.cpp
  DEPS velmora_tutorialv3_layer velmora_mainscene_kiln velmora_scene_context velmora_text kiln_ui kiln_director
    kiln_backend_metal platform_metal)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_tutorial)
  add_dependencies(bench_tutorial velmora_resources)
  target_compile_definitions(bench_tutorial PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
