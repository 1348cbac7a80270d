velmora_tests(platform_uikit_tests
  SOURCES
    DisplayLinkTests.cpp
    EAGLViewTests.cpp
    UIApplicationTests.cpp
  DEPS platform_uikit platform_metal platform_uiscreen SDL2::SDL2)
