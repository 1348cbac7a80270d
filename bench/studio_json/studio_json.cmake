velmora_bench(bench_studio_json SOURCES JsonLayoutBench.cpp
  DEPS kiln_studio kiln_director kiln_backend_metal platform_metal)
if(TARGET bench_studio_json)
  target_compile_definitions(bench_studio_json PRIVATE
    VELMORA_STUDIO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/extensions/kilnstudio/fixtures")
endif()
