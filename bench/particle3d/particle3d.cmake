velmora_bench(bench_particle3d SOURCES Particle3DBench.cpp ../support/CountingAllocator.cpp
  DEPS kiln_studio_3d kiln_studio kiln_particle3d kiln_3d kiln_startup kiln_director kiln_backend_metal platform_metal
    PNG::PNG)
if(TARGET bench_particle3d)
  target_compile_definitions(bench_particle3d PRIVATE
    VELMORA_PARTICLE_DEMO_FIXTURES="${CMAKE_SOURCE_DIR}/tests/extensions/kilnstudio/reader3d/fixtures")
endif()
