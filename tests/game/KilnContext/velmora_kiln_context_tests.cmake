velmora_tests(velmora_kiln_context_tests
  SOURCES KilnContextTests.cpp KilnContextPixelTests.cpp
  DEPS velmora_kiln_context velmora_text_bindings velmora_settings_context kiln_director kiln_backend_metal
       platform_filesystem)
