velmora_tests(velmora_mainscene_kiln_tests
  SOURCES ProgressBarsTests.cpp PanelsTests.cpp BindNodeLoaderTests.cpp
  DEPS velmora_mainscene_kiln velmora_settings_context velmora_text_bindings kiln_director kiln_backend_metal
       kiln_studio kiln_studio_timeline platform_filesystem)
