# The start-up benchmark's launcher (scripts/bench.sh startup runs the engine's window and the floor
# through it).
if(VELMORA_BENCH)
  add_executable(bench_launch ${CMAKE_CURRENT_LIST_DIR}/LaunchMain.cpp)
  target_include_directories(bench_launch PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_launch PRIVATE velmora_flags)
  set_target_properties(bench_launch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench_pairs)
endif()

# Start-up benchmarks: each iteration starts the game as a new process (the probe, kept out of bench/ so
# that scripts/bench.sh does not run it on its own). Built with the game's screens (app/screens).
if(TARGET velmora_game_screens)
  velmora_bench(bench_startup SOURCES StartupBench.cpp DEPS)
endif()
if(TARGET bench_startup)
  add_executable(bench_startup_probe ${CMAKE_CURRENT_LIST_DIR}/StartupProbe.cpp)
  target_link_libraries(bench_startup_probe PRIVATE velmora_flags velmora_player velmora_game_screens)
  set_target_properties(bench_startup_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-support)
  velmora_record_links(bench_startup_probe velmora_player velmora_game_screens)
  add_dependencies(bench_startup bench_startup_probe)
  velmora_needs_bundle(bench_startup)
  target_compile_definitions(bench_startup PRIVATE
    VELMORA_STARTUP_PROBE="${CMAKE_BINARY_DIR}/bench-support/bench_startup_probe")
endif()
