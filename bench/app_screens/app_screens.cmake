# The game's own screens in the real program, headless: opening the start screen, a frame of the start
# and main screens at the phone's surface, and continuing a saved game to the main screen's first frame.
velmora_bench(bench_app_screens SOURCES AppScreensBench.cpp
  DEPS velmora_player velmora_game_screens velmora_composition platform_metal platform_uikit)
velmora_reads_bundle(bench_app_screens)
