velmora_bench(bench_garage_dialogs SOURCES GarageDialogsBench.cpp
  DEPS velmora_garagedialog_kiln velmora_pausedialog_kiln velmora_insurance_kiln velmora_infoscene_kiln
    velmora_scene_context velmora_text qeth_system kiln_ui kiln_director kiln_backend_metal platform_metal
    platform_foundation)
velmora_reads_bundle(bench_garage_dialogs)
# A game day with the pause context, the garage notification and the last-chance factory bound, against
# the same day without them.
velmora_bench(bench_dialogs_day SOURCES DialogsDayTickBench.cpp
  DEPS velmora_fullversion_kiln velmora_composition velmora_fullversion velmora_pausedialog_kiln velmora_insurance_kiln)
