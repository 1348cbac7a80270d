# The game's screens at rest in its window, the CPU they cost (scripts/bench.sh rest runs the probe, kept
# out of bench/ so that the script does not run it on its own). Built with the game's screens.
if(VELMORA_BENCH AND TARGET velmora_game_screens)
  add_executable(bench_rest_probe ${CMAKE_CURRENT_LIST_DIR}/RestProbe.cpp)
  target_link_libraries(bench_rest_probe PRIVATE velmora_flags velmora_player velmora_game_screens)
  set_target_properties(bench_rest_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-support)
  velmora_record_links(bench_rest_probe velmora_player velmora_game_screens)
endif()
