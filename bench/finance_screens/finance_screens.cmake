velmora_bench(bench_finance_screens SOURCES FinanceScreensBench.cpp
  DEPS velmora_businessscene_kiln velmora_depositscene_kiln velmora_balanceinfoscene_kiln velmora_wishesscene_kiln
    velmora_scene_context
    velmora_text qeth_system kiln_ui kiln_director kiln_backend_metal platform_metal platform_foundation)
# The benchmarks load the layouts of the bundle the build makes.
if(TARGET bench_finance_screens)
  velmora_needs_bundle(bench_finance_screens)
  target_compile_definitions(bench_finance_screens PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
endif()
