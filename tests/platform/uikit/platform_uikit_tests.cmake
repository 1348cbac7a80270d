velmora_tests(platform_uikit_tests
  SOURCES
    ApplicationMainTests.cpp
    DisplayLinkTests.cpp
    EAGLViewTests.cpp
    TextInputTests.cpp
    UIApplicationTests.cpp
  DEPS platform_uikit platform_metal platform_uiscreen SDL2::SDL2)
