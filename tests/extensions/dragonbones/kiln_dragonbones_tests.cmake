velmora_tests(kiln_dragonbones_tests
  SOURCES
    FactoryTests.cpp
    ArmatureDisplayTests.cpp
    DragonBonesPixelTests.cpp
  DEPS kiln_dragonbones kiln_backend_metal PNG::PNG)
if(TARGET kiln_dragonbones_tests)
  get_filename_component(dragonbones_fixtures "${CMAKE_CURRENT_LIST_DIR}/../../platform/dragonbones/fixtures" ABSOLUTE)
  target_compile_definitions(kiln_dragonbones_tests PRIVATE VELMORA_DRAGONBONES_FIXTURES_DIR="${dragonbones_fixtures}")
endif()
