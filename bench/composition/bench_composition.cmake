velmora_bench(bench_composition SOURCES DayTickBench.cpp DEPS velmora_fullversion_kiln velmora_composition velmora_fullversion)
# The play-through's composition over the scene context loads the layouts of the bundle the build makes.
velmora_bench(bench_game_context SOURCES GameContextBench.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_fullversion_offers velmora_minigames_features velmora_offerscene_kiln velmora_scene_context velmora_text kiln_director kiln_startup kiln_backend_metal
    platform_metal)
velmora_reads_bundle(bench_game_context)
