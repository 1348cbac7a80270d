velmora_tests(platform_dragonbones_tests
  SOURCES
    DataParserTests.cpp
    ArmatureTests.cpp
  DEPS platform_dragonbones)
