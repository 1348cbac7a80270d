velmora_bench(bench_skeletal
  SOURCES StudioArmatureBench.cpp SpineBench.cpp DragonBonesBench.cpp SkeletalDemoBench.cpp
    SkeletalBenchSupport.cpp
    ../support/CountingAllocator.cpp
  DEPS kiln_skeletal_readers kiln_studio_armature kiln_spine kiln_dragonbones kiln_director kiln_backend_metal
    platform_metal)
if(TARGET bench_skeletal)
  target_compile_definitions(bench_skeletal PRIVATE VELMORA_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests")
endif()
