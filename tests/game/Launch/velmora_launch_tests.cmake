velmora_tests(velmora_launch_kiln_tests
  SOURCES LauncherLayerTests.cpp
  DEPS velmora_launch_kiln kiln_2d kiln_director kiln_backend_metal PNG::PNG)
