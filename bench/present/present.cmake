# The present-only floor: a raw OpenGL window program that changes one pixel a frame and presents it, at
# the display's rate (scripts/bench.sh rest runs it beside the game's screens at rest).
if(VELMORA_BENCH)
  add_executable(bench_present_floor ${CMAKE_CURRENT_LIST_DIR}/PresentMain.cpp)
  target_include_directories(bench_present_floor PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_present_floor PRIVATE velmora_flags OpenGL::OpenGL SDL2::SDL2)
  set_target_properties(bench_present_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_pairs)
endif()
