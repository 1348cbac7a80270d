velmora_tests(velmora_app_tests
  SOURCES AppLaunchTests.cpp LaunchGeometryTests.cpp ProgramOptionsTests.cpp ProgramTests.cpp
  DEPS velmora_app kiln_2d PNG::PNG SDL2::SDL2)
