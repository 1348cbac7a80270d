velmora_bench(bench_minigame_screens SOURCES MiniGameScreensBench.cpp
  DEPS velmora_rurirodescene_kiln velmora_findgirl_kiln velmora_minigameinfoscene_kiln velmora_rateapp_kiln velmora_settingsdialog_kiln
    velmora_testersdialog_kiln
    velmora_scene_context velmora_minigame_state velmora_text qeth_system kiln_ui kiln_director kiln_backend_metal
    platform_metal platform_foundation)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_minigame_screens)
  velmora_needs_bundle(bench_minigame_screens)
  target_compile_definitions(bench_minigame_screens PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
