velmora_bench(bench_items_scene SOURCES ItemsSceneBench.cpp DEPS velmora_itemsscene_kiln velmora_settings)
velmora_bench(bench_items_screens SOURCES ItemsScreenBench.cpp
  DEPS velmora_itemsscene_kiln velmora_scene_context velmora_settings velmora_text kiln_ui kiln_director
    kiln_backend_metal platform_metal)
velmora_reads_bundle(bench_items_screens)
# A day tick with about a hundred job rows bound, on the shipped tables and the built bundle's rows.
velmora_bench(bench_items_day_tick SOURCES ItemsDayTickBench.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_itemsscene_kiln velmora_scene_context velmora_settings velmora_text kiln_ui
    kiln_director kiln_backend_metal platform_metal)
velmora_reads_bundle(bench_items_day_tick)
