velmora_bench(bench_slots SOURCES SlotsBench.cpp
  DEPS velmora_slots_kiln velmora_kiln velmora_scene_context velmora_minigame_state velmora_text qeth_system kiln_ui
    kiln_director kiln_backend_metal platform_metal platform_foundation)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_slots)
  velmora_needs_bundle(bench_slots)
  target_compile_definitions(bench_slots PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
