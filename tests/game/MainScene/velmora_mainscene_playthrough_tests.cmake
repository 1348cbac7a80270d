# The main screen's vocabulary over the full game's main scene context.
velmora_tests(velmora_mainscene_playthrough_tests
  SOURCES PlayThroughLabelsTests.cpp
  DEPS velmora_mainscene_kiln velmora_fullversion velmora_scene_context velmora_settings_context velmora_text_bindings
    kiln_director kiln_backend_metal kiln_studio kiln_studio_timeline platform_filesystem)
