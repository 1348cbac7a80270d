velmora_tests(kiln_device_tests
  SOURCES
    DeviceTests.cpp
    MediaSessionHandlerTests.cpp
  DEPS kiln_device kiln_director platform_coretext platform_uiscreen platform_coremotion platform_avfoundation
    platform_foundation)
