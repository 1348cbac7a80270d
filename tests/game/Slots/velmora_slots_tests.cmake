velmora_tests(velmora_slots_tests
  SOURCES SlotsTests.cpp BetsTests.cpp
  DEPS velmora_slots velmora_minigame_state velmora_model velmora_storage platform_foundation qeth_system qeth_utils)

velmora_tests(velmora_slots_kiln_tests
  SOURCES SlotScreenTests.cpp SidePanelsTests.cpp
  DEPS velmora_slots_kiln velmora_minigame_state velmora_scene_context velmora_kiln velmora_text
    qeth_kilnstudio kiln_studio kiln_studio_timeline kiln_ui kiln_director kiln_backend_metal platform_filesystem
    platform_foundation)

velmora_reads_bundle(velmora_slots_kiln_tests)

velmora_tests(velmora_slot_scene_context_tests
  SOURCES SlotSceneContextTests.cpp
  DEPS velmora_minigames_features velmora_slots_kiln velmora_model velmora_minigame_state kiln_director
    kiln_backend_metal platform_foundation)
