# The floor of the frame and start-up benchmarks: a raw OpenGL program with no engine code
# (scripts/bench.sh runs it beside the engine's programs).
if(VELMORA_BENCH)
  add_executable(bench_floor ${CMAKE_CURRENT_LIST_DIR}/FloorMain.cpp)
  target_include_directories(bench_floor PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_floor PRIVATE velmora_flags OpenGL::OpenGL OpenGL::EGL SDL2::SDL2 PNG::PNG)
  set_target_properties(bench_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_pairs)
endif()
