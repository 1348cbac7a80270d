# Lives of the real program, headless on the bundle the build makes: a year at the speed-up against the
# bare model's year, opening and drawing every screen of a play-through, the peak memory after a whole
# life, and the bundle's size.
velmora_bench(bench_lives SOURCES LivesBench.cpp
  DEPS velmora_player velmora_game_screens velmora_composition velmora_model kiln_backend_metal platform_metal
    platform_uikit)
velmora_reads_bundle(bench_lives)
