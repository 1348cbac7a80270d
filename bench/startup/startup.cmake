# The start-up benchmark's launcher (scripts/bench.sh startup runs the engine's window and the floor
# through it).
if(VELMORA_BENCH)
  add_executable(bench_launch ${CMAKE_CURRENT_LIST_DIR}/LaunchMain.cpp)
  target_include_directories(bench_launch PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_launch PRIVATE velmora_flags)
  set_target_properties(bench_launch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_pairs)
endif()
