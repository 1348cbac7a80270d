velmora_tests(velmora_composition_tests
  SOURCES CompositionRootTests.cpp CompletenessTests.cpp
  DEPS velmora_composition velmora_kiln velmora_text qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui
    kiln_director kiln_backend_metal platform_filesystem PNG::PNG)

velmora_reads_bundle(velmora_composition_tests)
