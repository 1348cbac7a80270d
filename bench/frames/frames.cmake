# The engine's side of the frame benchmarks (scripts/bench.sh runs it beside bench/floor). The paired
# programs go to bench_pairs/, apart from build/release/bench/, every program of which scripts/bench.sh runs.
if(VELMORA_BENCH)
  add_executable(bench_frames ${CMAKE_CURRENT_LIST_DIR}/FramesMain.cpp)
  target_link_libraries(bench_frames PRIVATE velmora_flags kiln_director kiln_view kiln_2d kiln_backend_metal
                                             platform_uikit platform_metal platform_uiscreen PNG::PNG)
  set_target_properties(bench_frames PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_pairs)
endif()
