# The main tutorial's overlays on the main screen: opening it with the tutorial layer, a frame with the
# shadow, the highlighter, the pointer and a message, and marker searches over large trees; and the
# tutorial in play: a day ticked with it bound, the saves it asks for, coalesced and not, and finishing
# every stage at once.
velmora_bench(bench_tutorial SOURCES TutorialBench.cpp TutorialRunBench.cpp
  DEPS velmora_tutorialv3_layer velmora_tutorialv3_kiln velmora_application_state velmora_mainscene_kiln
    velmora_scene_context velmora_text velmora_kiln kiln_ui kiln_director kiln_backend_metal platform_metal
    platform_filesystem)
velmora_reads_bundle(bench_tutorial)
